#!/usr/bin/env bash
# Starts the real game under Xvfb with a window manager and saves a
# screenshot of the screen: tools/screenshot.sh BUILD_DIR OUT.png [SECONDS] [xdotool commands...]
# PROGRAM="path args" starts another program than BUILD_DIR/quorvel (such as
# tests/players-bar-window, the window with a stand-in behind its bar).
set -euo pipefail
build="${1:?build folder}"
out="${2:?png file}"
wait_s="${3:-3}"
shift 3 || true
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $wm $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY="$display" openbox >/dev/null 2>&1 &
wm=$!
sleep 1
# shellcheck disable=SC2086 # PROGRAM is a command line
DISPLAY="$display" SDL_AUDIODRIVER=dummy ${PROGRAM:-"$build/quorvel"} >/dev/null 2>&1 &
game=$!
sleep "$wait_s"
for cmd in "$@"; do
  DISPLAY="$display" xdotool $cmd || true
  sleep 1
done
DISPLAY="$display" import -window root "$out"
echo "saved $out"
