#!/usr/bin/env bash
# Attach in the real program on a virtual X display, driven with the mouse: draws two connected
# lines, switches View > Attach on, and starts a third line a few pixels off the corner where
# the first two meet. The new line must start exactly on that corner (the end points attach by
# default). Saves a picture of the screen and checks the test report written on closing.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"

draw_connected_lines

# View > Attach
xdotool mousemove $((X + 600)) $((Y + 550))
xdotool key alt+v
sleep 0.3
xdotool key c
sleep 0.3

# The connected-lines tool is still chosen: a new chain from beside the corner at 500,450.
xdotool mousemove $((X + 504)) $((Y + 446))
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove $((X + 520)) $((Y + 640))
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove $((X + 650)) $((Y + 600))
sleep 0.3
xdotool click 3
sleep 0.5
import -window root "$out"

exit_program "$work/report" n
grep -qx 'shapes 3' "$work/report" || fail "the drawing does not hold three shapes"
mapfile -t lines < <(grep '^line ' "$work/report")
[ "${#lines[@]}" -eq 3 ] || fail "the drawing does not hold three lines"
read -r _ _ _ cx cy <<<"${lines[0]}"
read -r _ sx sy _ _ <<<"${lines[2]}"
[ "$cx $cy" = "$sx $sy" ] || fail "the third line starts at $sx,$sy, not on the corner $cx,$cy"
expect_lines_in_picture "$out" picture
echo "the third line starts on the corner $cx,$cy; picture $out"
cat "$work/report"
