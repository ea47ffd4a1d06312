#!/usr/bin/env bash
# Installs a build into a scratch folder and checks that everything a desktop
# looks for is where it looks: dist/check-install.sh BUILD_DIR APP_ID
set -euo pipefail
build="${1:?build folder}"
id="${2:?application id}"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"
failed=0
need() {
  if [[ ! -s "$root/$1" ]]; then
    echo "missing from the install: /usr/$1"
    failed=1
  fi
}
need bin/quorvel
need bin/quorvel-cli
for w in lifeis snapto select unselect move missbase solved sweep next; do
  need "share/quorvel/$w.wav"
done
need "share/applications/$id.desktop"
need "share/metainfo/$id.metainfo.xml"
need "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
  png="share/icons/hicolor/${size}x${size}/apps/$id.png"
  need "$png"
  if [[ -s "$root/$png" ]] && ! file -b "$root/$png" | grep -q "PNG image data, $size x $size"; then
    echo "not a $size x $size PNG: /usr/$png"
    failed=1
  fi
done
need share/man/man6/quorvel.6
need share/man/man6/quorvel-cli.6
need share/doc/quorvel/README.md
need share/doc/quorvel/LICENSE
[[ $failed -eq 0 ]] || exit 1

# The menu entry names the installed program and icon.
entry="$root/share/applications/$id.desktop"
desktop-file-validate "$entry"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
icon_name="$(sed -n 's/^Icon=//p' "$entry")"
[[ -x "$root/bin/$exec_name" ]] || { echo "Exec=$exec_name is not an installed program"; exit 1; }
[[ "$icon_name" == "$id" ]] || { echo "Icon=$icon_name is not the installed icon $id"; exit 1; }
grep -q '^Categories=Game;LogicGame;$' "$entry" || { echo "Categories are not Game;LogicGame;"; exit 1; }
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null

# The manual pages format without a warning.
for page in quorvel quorvel-cli; do
  warnings="$(groff -man -ww -z -Tutf8 "$root/share/man/man6/$page.6" 2>&1)"
  [[ -z "$warnings" ]] || { echo "$page.6: $warnings"; exit 1; }
done

# The installed program answers without a display.
version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/quorvel" --version)"
[[ "$version" == "quorvel "* ]] || { echo "quorvel --version printed: $version"; exit 1; }
echo "install checked"
