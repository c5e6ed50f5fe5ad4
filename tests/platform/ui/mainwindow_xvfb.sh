#!/usr/bin/env bash
# Starts the program on a virtual X display, waits for its main window and saves a picture of
# the screen. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || exit 77
done
work=$(mktemp -d)
app=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
# A free display chosen by the server itself, and a runtime folder of the test's own, so that
# tests on other displays may run beside this one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap cleanup EXIT
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "the virtual display did not start" >&2
  exit 1
fi
display=":$(head -n 1 "$work/display")"
mkdir -m 700 "$work/run"
DISPLAY=$display XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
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
