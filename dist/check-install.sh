#!/usr/bin/env bash
# Installs a build into a scratch folder, at the prefix it was configured
# with, and checks that everything a desktop looks for is where it looks;
# then installs the game component alone, as the Debian package does, and
# checks that quorvel-cli stays out of it: dist/check-install.sh BUILD_DIR APP_ID
set -euo pipefail
build="${1:?build folder}"
id="${2:?application id}"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
# The programs, the menu entry and the manual know this prefix's folders.
prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
[[ "$prefix" == /* ]] || { echo "no absolute CMAKE_INSTALL_PREFIX in $build/CMakeCache.txt"; exit 1; }
DESTDIR="$dest/all" cmake --install "$build" >/dev/null
DESTDIR="$dest/game" cmake --install "$build" --component game >/dev/null
root="$dest/all$prefix"
failed=0
need() {
  if [[ ! -s "$root/$1" ]]; then
    echo "missing from the install: $prefix/$1"
    failed=1
  fi
}
need games/quorvel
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
    echo "not a $size x $size PNG: $prefix/$png"
    failed=1
  fi
done
need share/man/man6/quorvel.6.gz
need share/man/man6/quorvel-cli.6.gz
need share/doc/quorvel/README.md
need share/doc/quorvel/copyright
need share/doc/quorvel/changelog.gz
[[ $failed -eq 0 ]] || exit 1
for gone in bin/quorvel share/doc/quorvel/LICENSE share/man/man6/quorvel.6 share/man/man6/quorvel-cli.6; do
  [[ ! -e "$root/$gone" ]] || { echo "installed, but should not be: $prefix/$gone"; exit 1; }
done

# The game component, the package's content: the same less quorvel-cli.
diff <(cd "$dest/all" && find . ! -name 'quorvel-cli*' ! -path ".$prefix/bin" | sort) <(cd "$dest/game" && find . | sort) ||
  { echo "the game component is not the install without quorvel-cli and its manual page"; exit 1; }

# Compressed as Debian wants: gzip -9, no name or time stamp kept.
for gz in share/man/man6/quorvel.6.gz share/man/man6/quorvel-cli.6.gz share/doc/quorvel/changelog.gz; do
  type="$(file -b "$root/$gz")"
  [[ "$type" == *"max compression"* && "$type" != *"was \""* && "$type" != *"last modified"* ]] ||
    { echo "$prefix/$gz is not compressed with gzip -9n: $type"; exit 1; }
done
copyright="$root/share/doc/quorvel/copyright"
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  { echo "the copyright file is not in Debian's machine-readable format"; exit 1; }
# Its last paragraph's text, one space in and "." for a blank line, is the
# permission notice of LICENSE.
diff <(awk '/^License:/ { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; i++) print line[i] }' "$copyright" |
         sed 's/^ //; s/^\.$//') \
     <(sed '1,/^Copyright (c) /d' "$(dirname "$0")/../LICENSE" | sed '1{/^$/d}') >/dev/null ||
  { echo "the copyright file does not hold the permission notice of LICENSE"; exit 1; }

# The menu entry starts the installed game and shows the installed icon.
entry="$root/share/applications/$id.desktop"
desktop-file-validate "$entry"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
icon_name="$(sed -n 's/^Icon=//p' "$entry")"
[[ "$exec_line" == "$prefix/games/quorvel" ]] || { echo "Exec=$exec_line is not $prefix/games/quorvel"; exit 1; }
[[ -x "$dest/all$exec_line" ]] || { echo "Exec=$exec_line is not an installed program"; exit 1; }
[[ "$icon_name" == "$id" ]] || { echo "Icon=$icon_name is not the installed icon $id"; exit 1; }
grep -q '^Categories=Game;LogicGame;$' "$entry" || { echo "Categories are not Game;LogicGame;"; exit 1; }
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null

# The manual pages format without a warning.
for page in quorvel quorvel-cli; do
  warnings="$(zcat "$root/share/man/man6/$page.6.gz" | groff -man -ww -z -Tutf8 2>&1)"
  [[ -z "$warnings" ]] || { echo "$page.6: $warnings"; exit 1; }
done

# The installed program answers without a display, to the short options too.
for option in --version -v; do
  version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/games/quorvel" "$option")"
  [[ "$version" == "quorvel "* ]] || { echo "quorvel $option printed: $version"; exit 1; }
done
for option in --help -h; do
  usage="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/games/quorvel" "$option" | head -1)"
  [[ "$usage" == "Usage: quorvel [-h | --help | -v | --version]" ]] || { echo "quorvel $option printed: $usage"; exit 1; }
done
echo "install checked"
