#!/usr/bin/env bash
# Starts the program on a virtual X display, waits for its main window and saves a picture of
# the screen. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || exit 77
done
display=":$((100 + $$ % 400))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 1 75); do
  window=$(DISPLAY=$display xdotool search --name '^Tracora' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "the main window did not appear" >&2
  exit 1
fi
sleep 1
# Shown maximised even with no window manager to act on the request: it fills the screen.
eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" != 1280 ] || [ "$HEIGHT" != 1024 ]; then
  echo "the main window is ${WIDTH}x${HEIGHT}, not maximised to the 1280x1024 screen" >&2
  exit 1
fi
DISPLAY=$display import -window root "$out"
# The picture holds the frame: more than one colour.
colours=$(identify -format '%k' "$out")
if [ "$colours" -lt 2 ]; then
  echo "the screen picture is blank" >&2
  exit 1
fi
echo "main window $window, picture $out ($colours colours)"
