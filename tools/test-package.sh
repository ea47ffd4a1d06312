#!/usr/bin/env bash
# Builds the Debian package, has lintian check it (any error or warning
# fails), and tries it as a player would: installs it with apt-get, starts the
# program the menu entry names, /usr/games/quorvel, under Xvfb and openbox as
# an ordinary user (who cannot write /usr/games) with Debian's PATH for users,
# deals and quits with Q, finds the settings in that user's ~/.config/quorvel,
# starts again and finds them kept; sees it draw its window on a headless
# Wayland compositor too; then removes the package. Run as root:
# tools/test-package.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [[ "$(id -u)" -ne 0 ]]; then
  echo "test-package: run as root (it installs and removes the package)" >&2
  exit 1
fi

app=org.quorvel.Quorvel
player_uid=65534  # nobody: an account that owns nothing on the system
player_gid="$(getent group nogroup | cut -d: -f3 || true)"
player_gid="${player_gid:-65534}"
# What Debian's /etc/profile gives an ordinary user: the games are on it.
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
work="$(mktemp -d)"
chmod 755 "$work"
home="$work/home"
mkdir "$home"
chown "$player_uid:$player_gid" "$home"
xvfb="" wm="" game="" installed_here=0

cleanup() {
  for pid in $game $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
  if [[ $installed_here -eq 1 ]] && dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q "ok installed"; then
    apt-get purge -y -qq quorvel >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "test-package: $*" >&2
  exit 1
}

make package >/dev/null
debs=(build/package/quorvel_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "expected one package in build/package, found: ${debs[*]}"
deb="${debs[0]}"
echo "package: $deb"
dpkg-deb -f "$deb" Depends

# Debian's checker, as the player account (lintian warns against running as
# root) on a copy it can read: no error or warning may be left. The info and
# pedantic tags are shown, not failed on.
mkdir "$work/lintian"
cp "$deb" "$work/lintian/"
chown -R "$player_uid:$player_gid" "$work/lintian"
lintian_status=0
setpriv --reuid="$player_uid" --regid="$player_gid" --clear-groups \
  env -i PATH=/usr/bin:/bin HOME="$work/lintian" TMPDIR="$work/lintian" \
  lintian --display-info --pedantic --fail-on error,warning "$work/lintian/${deb##*/}" \
  >"$work/lintian.out" 2>&1 || lintian_status=$?
sed 's/^/lintian: /' "$work/lintian.out"
if [[ $lintian_status -ne 0 ]] || grep -q '^[EW]: ' "$work/lintian.out"; then
  fail "lintian found errors or warnings (status $lintian_status)"
fi
echo "lintian: no error or warning"
# The players' package holds the game, not the headless driver.
if dpkg-deb -c "$deb" | grep -q 'quorvel-cli'; then
  fail "the package ships quorvel-cli: $(dpkg-deb -c "$deb" | grep quorvel-cli)"
fi

if dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q "ok installed"; then
  fail "quorvel is installed already; remove it first so that this test installs exactly this package"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb" >/dev/null 2>"$work/apt.err" || { cat "$work/apt.err" >&2; fail "apt-get install failed"; }
installed_here=1
dpkg-query -W -f='${Status}' quorvel | grep -q "ok installed" || fail "not installed after apt-get install"

# What the menu entry starts, and the icon it shows.
entry="/usr/share/applications/$app.desktop"
[[ -f "$entry" ]] || fail "no menu entry $entry"
command="$(sed -n 's/^Exec=//p' "$entry")"
icon="$(sed -n 's/^Icon=//p' "$entry")"
program="$(command -v "${command%% *}")" || fail "the menu entry's Exec=$command is not on PATH"
[[ "$program" == /usr/games/quorvel ]] || fail "the menu entry starts $program"
# From a shell, "quorvel" on the player's PATH is the same program.
on_path="$(env -i PATH="$player_path" bash -c 'command -v quorvel')" || fail "quorvel is not on the PATH $player_path"
[[ "$on_path" == "$program" ]] || fail "quorvel on the player's PATH is $on_path, not $program"
programs="$(dpkg -L quorvel | grep -E '/(bin|sbin|games)/[^/]+$' || true)"
[[ "$programs" == /usr/games/quorvel ]] || fail "the package's programs are not just /usr/games/quorvel: $programs"
[[ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" && -f "/usr/share/icons/hicolor/48x48/apps/$icon.png" ]] ||
  fail "the menu entry's icon $icon is not installed"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

settings="$home/.config/quorvel/quorvel.DAT"
# The installed game's help names the player's own file, and -h is --help.
as_player() {
  setpriv --reuid="$player_uid" --regid="$player_gid" --clear-groups \
    env -i PATH="$player_path" HOME="$home" "$@"
}
help_text="$(as_player quorvel -h)" || fail "quorvel -h failed"
[[ "$help_text" == "$(as_player quorvel --help)" ]] || fail "quorvel -h and --help differ"
grep -qxF "Settings: $settings" <<<"$help_text" || fail "quorvel -h does not name $settings: $help_text"
[[ "$(as_player quorvel -v)" == "quorvel $(dpkg-deb -f "$deb" Version)" ]] || fail "quorvel -v: $(as_player quorvel -v)"
# One run of the installed game as the player: wait for its window, check
# that the sounds were found, press the keys given, then Q, and wait for the end.
# runner: how the game is started (the player by default, root for one run).
as_player_in_session() {
  setpriv --reuid="$player_uid" --regid="$player_gid" --clear-groups \
    env -i PATH="$player_path" HOME="$home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy "$@"
}
runner=as_player_in_session
play() {
  $runner $command >"$work/game.out" 2>"$work/game.err" &
  game=$!
  local window=""
  for _ in $(seq 100); do
    window="$(xdotool search --name '^Quorvel V2.0' 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] && break
    kill -0 "$game" 2>/dev/null || { cat "$work/game.err" >&2; fail "the game ended before its window showed"; }
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "no game window after 10 s"
  sleep 2  # the start-up sound check
  if xdotool search --name 'Missing Wave File' >/dev/null 2>&1; then
    fail "the installed game did not find its wave files"
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  for key in "$@" q; do
    xdotool key "$key"
    sleep 1
  done
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "the game did not end after Q"
  local status=0
  wait "$game" || status=$?
  game=""
  [[ $status -eq 0 ]] || { cat "$work/game.err" >&2; fail "the game ended with status $status"; }
}

# First run: deal once, quit.
play space
[[ -f "$settings" ]] || fail "no settings in $settings after quitting"
[[ "$(stat -c %u "$settings")" == "$player_uid" ]] || fail "$settings is not the player's"
[[ "$(stat -c %a "$(dirname "$settings")")" == 700 ]] || fail "the settings folder is not the player's alone"
[[ ! -e /usr/games/quorvel.DAT ]] || fail "a settings file appeared in /usr/games"
grep -q '^\[Form\]' "$settings" && grep -q '^nsize=3$' "$settings" || fail "unexpected settings: $(cat "$settings")"
# The deal moved size 3's sequence on from its first values.
first_curr="$(grep '^curr3[0-5]=' "$settings" | tr '\n' ' ')"
[[ "$first_curr" != "curr30=4 curr31=16 curr32=1 curr33=2 curr34=0 curr35=1 " ]] ||
  fail "the deal was not saved: $first_curr"
# The player turns the sound off by hand between runs.
sed -i 's/^soundon=1$/soundon=0/' "$settings"
kept="$(cat "$settings")"

# Second run: quit at once; everything read must be written back as it was.
play
[[ "$(cat "$settings")" == "$kept" ]] || fail "settings not kept over a restart: $(diff <(echo "$kept") "$settings")"
echo "settings kept in $settings over a restart"

# Root runs the installed game too: root can write /usr/games, yet its
# settings go to its own folder, and no file beside the program is read.
root_home="$work/root"
mkdir -m 700 "$root_home"
root_settings="$root_home/.config/quorvel/quorvel.DAT"
as_root_in_session() {
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME="$root_home" DISPLAY="$DISPLAY" \
    SDL_AUDIODRIVER=dummy "$@"
}
root_help="$(as_root_in_session /usr/games/quorvel --help)" || fail "root: quorvel --help failed"
grep -qxF "Settings: $root_settings" <<<"$root_help" || fail "root's help does not name $root_settings: $root_help"
grep -q 'read after' <<<"$root_help" && fail "root's help names a file read first: $root_help"
runner=as_root_in_session
play space
runner=as_player_in_session
[[ -f "$root_settings" ]] || fail "root's settings are not in $root_settings"
[[ ! -e /usr/games/quorvel.DAT ]] || fail "root's run wrote /usr/games/quorvel.DAT"
echo "root's settings kept in its own folder, none beside the program"

# The same program on a Wayland compositor (weston's headless back end):
# nothing can press keys there, so it is seen drawing its window and ended.
kill "$wm" "$xvfb" 2>/dev/null || true
wm="" xvfb=""
runtime="$work/run"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket=quorvel-test --width=1024 --height=768 \
  --use-pixman --debug --idle-time=0 >"$work/weston.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -S "$runtime/quorvel-test" ]] && break; sleep 0.1; done
[[ -S "$runtime/quorvel-test" ]] || { cat "$work/weston.log" >&2; fail "weston did not start"; }
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=quorvel-test QT_QPA_PLATFORM=wayland \
  SDL_AUDIODRIVER=dummy $command >"$work/game.out" 2>"$work/game.err" &
game=$!
sleep 4
kill -0 "$game" 2>/dev/null || { cat "$work/game.err" >&2; fail "the game did not keep running under Wayland"; }
(cd "$work" && XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=quorvel-test timeout 20 weston-screenshooter) ||
  fail "no screenshot from weston"
shots=("$work"/wayland-screenshot-*.png)
# Most of a maximised game window is its own blue.
blue="$(convert "${shots[0]}" -alpha off -fill black +opaque "rgb(98,98,255)" -fill white -opaque "rgb(98,98,255)" \
  -format "%[fx:mean>0.4]" info:)"
[[ "$blue" == 1 ]] || fail "the game window does not show under Wayland (${shots[0]})"
kill "$game"
wait "$game" 2>/dev/null || true
game=""
echo "the game shows its window under Wayland"

apt-get purge -y -qq quorvel >/dev/null
installed_here=0
[[ ! -e /usr/games/quorvel && ! -e /usr/share/quorvel && ! -e /usr/share/doc/quorvel && ! -e "$entry" ]] ||
  fail "files left after removal"
echo "package installed, played and removed"
