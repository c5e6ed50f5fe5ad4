#!/usr/bin/env bash
# Starts the program on a virtual X display, waits for its main window and saves a picture of
# the screen. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# The display, its retry when it accepts no client, the test's own runtime folder and the
# clean-up are the ones every display test shares.
xvfb_screen=1280x1024x24
# shellcheck source=../../app/xvfb_common.sh
source "$here/../../app/xvfb_common.sh"

HOME=$work XDG_CONFIG_HOME=$work QT_QPA_PLATFORM=xcb "$program" >>"$work/program.log" 2>&1 &
app=$!
window=$(wait_window '^Tracora' 75 0.2) || fail "the main window did not appear"
# Shown maximised even with no window manager to act on the request: it fills the screen. The
# frame may be mapped before it takes the screen's size, so the size is waited for.
size=""
for _ in $(seq 1 $((50 * patience))); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  size="${WIDTH}x${HEIGHT}"
  [ "$size" = 1280x1024 ] && break
  sleep 0.1
done
[ "$size" = 1280x1024 ] || fail "the main window is $size, not maximised to the 1280x1024 screen"
# The picture holds the frame: more than one colour, once the frame has painted.
colours=0
for _ in $(seq 1 $((10 * patience))); do
  import -window root "$out"
  colours=$(identify -format '%k' "$out")
  [ "$colours" -ge 2 ] && break
  sleep 0.2
done
[ "$colours" -ge 2 ] || fail "the screen picture is blank"
echo "main window $window, picture $out ($colours colours)"
