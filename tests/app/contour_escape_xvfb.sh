#!/usr/bin/env bash
# Escape stops a long calculation on the drawing in the real program on a virtual X display: a
# comb of connected lines is drawn and Draw > Contour asked for 999 contours a thousandth of a
# millimetre apart inside it. The busy cursor shows while the contours are calculated, and
# Escape then ends the calculation within a second: the contours made so far stay, fewer than
# asked for, and the tool asks for its settings again. Pictures beside $2. Skips (77) when the
# display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"
# A comb of fourteen teeth in connected lines, closed where it began; the right button ends the
# tool. Its corners lie on the grid, the teeth a step wide.
pick_connected_lines_tool
points="250 550"
for i in $(seq 0 13); do
  x=$((250 + i * 36))
  points="$points $x 250 $((x + 18)) 250 $((x + 18)) 400 $((x + 36)) 400"
done
points="$points 754 550 250 550"
set -- $points
while [ $# -ge 2 ]; do
  at "$1" "$2"
  click_here 1
  shift 2
done
at 900 650
click_here 3
shot comb
lines=$(ask_state | sed -n 's/^shapes //p')

# Draw > Contour asks for 999 contours a thousandth of a millimetre apart.
at 164 8
click_here 1
xdotool key u
settle
dialog=$(wait_window '^Contour Settings$' 30 0.1) || fail "Draw > Contour showed no Contour Settings"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
settle
xdotool key ctrl+a
xdotool type --delay 30 "0.001mm"
xdotool key Tab
xdotool key ctrl+a
xdotool type --delay 30 "999"
xdotool key Return
settle
xdotool windowfocus --sync "$window" 2>/dev/null || true
at 500 500
# The click inside the comb starts the calculation; the program is at work until it ends.
xdotool click 1
wait_state '^busy 1' "the contours did not start or ended at once" >/dev/null
# While at work the drawing shows it, under the pointer where it stands and where it goes.
xdotool mousemove $((X + 510)) $((Y + 505))
wait_state '^cursor (wait|20102)$' "the drawing at work did not show the busy cursor" >/dev/null
xdotool key Escape
start=$(date +%s%N)
wait_state '^busy 0' "Escape did not stop the contours" >/dev/null
elapsed=$((($(date +%s%N) - start) / 1000000))
shot stopped
# The calculation polls every few hundredths of a second; the rest of the bound is room for a
# loaded machine's window lookups.
[ "$elapsed" -lt $((1000 * patience)) ] || fail "the contours took ${elapsed} ms to hear Escape"
wait_state '^modal Contour Settings$' "the tool did not ask for its settings again after Escape" >/dev/null
xdotool key Escape
settle
import -window root "$out"
exit_program "$work/report" n
made=$(( $(sed -n 's/^shapes //p' "$work/report") - lines ))
[ "$made" -ge 0 ] && [ "$made" -lt 999 ] || fail "expected fewer than the 999 contours asked for, found $made ($work/report)"
echo "Escape stopped the contours after ${elapsed} ms with $made of 999 made; pictures beside $out"
