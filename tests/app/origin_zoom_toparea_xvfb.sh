#!/usr/bin/env bash
# Zoom by Factor, the coordinate origin and the top information area in the real program on a
# virtual X display, driven like a user: View > Zoom by Factor... with 2 doubles the page on the
# screen; the tool bar's Move Origin asks, then takes a click as the new origin, and the bottom
# area then counts from it; Reset Origin asks and puts it back; with the connected-lines tool
# running another layer is chosen in the top area's layer box and the lines drawn then lie on
# it; Select All shows the lines' colour in the top area. Pictures are kept beside $2; the report
# written on closing must hold the origin moved once more and the lines on the chosen layer.
# Skips (77) when the display tools are missing. (The board edition's menus leave the polylines
# and Lock Fill out: the program's frame tests prove those.)
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_LAYERS=1
focus_frame() { xdotool windowfocus --sync "$window" 2>/dev/null || true; }
# Answers the question box that the last action opened with Return (its first button, Yes).
answer_yes() {
  wait_modal_keys "$1 asked nothing" >/dev/null
  xdotool key Return
  settle
}
page_corner() {
  # The page's white area: its left edge on the row through the middle of the view.
  convert "$1" -crop "1x1+$2+$3" -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"
shot 1-start

# View > Zoom by Factor... 2: the page's left edge leaves the view.
focus_frame
at 500 400
xdotool key alt+v
settle
xdotool key f
wait_modal_keys "View > Zoom by Factor... showed no dialog" >/dev/null
xdotool key ctrl+a
xdotool type --delay 30 "2"
xdotool key Return
settle
shot 2-zoomed
[ "$(page_corner "${out%.png}-1-start.png" 160 400)" = "255 255 255" ] || fail "the page did not show where it was before the zoom"
[ "$(page_corner "${out%.png}-2-zoomed.png" 160 400)" = "255 255 255" ] &&
  [ "$(page_corner "${out%.png}-2-zoomed.png" 120 400)" = "255 255 255" ] ||
  fail "Zoom by Factor 2 did not enlarge the page"

# The tool bar's Move Origin, then a click on the page.
click_at 681 38
answer_yes "Move Origin"
click_at 400 500
shot 3-origin-moved
# The pointer a little right of and above the new origin shows small positive coordinates.
at 440 460
shot 4-coordinates

# Reset Origin asks, then puts the origin back on the media's corner.
click_at 648 38
answer_yes "Reset Origin"
shot 5-origin-reset
# Moved once more, for the report.
click_at 681 38
answer_yes "Move Origin"
click_at 300 300
shot 6-origin-again

# The connected-lines tool shows the layer box; the layer above it in the box takes the lines.
pick_connected_lines_tool
eval "$(xdotool getwindowgeometry --shell "$window")"
shot 7-layer-box
click_at 575 71
xdotool key Up
settle
xdotool key Return
settle
shot 8-layer-chosen
for p in "300 250" "500 450" "700 250"; do
  read -r px py <<<"$p"
  click_at "$px" "$py"
done
at 600 550
click_here 3
# Select All: the top area shows the selected lines' layer, line and fill, and Apply.
focus_frame
at 500 600
xdotool key ctrl+a
settle
shot 9-selection

exit_program "$work/report" n
cat "$work/report"
# The origin moved the second time, away from the media's corner, and its marker showing.
read -r _ ox oy shown < <(grep '^origin ' "$work/report") || fail "the report holds no origin"
awk -v x="$ox" -v y="$oy" 'BEGIN { exit !(x * x + y * y > 1) }' || fail "the origin did not move"
[ "$shown" = 1 ] || fail "the origin marker is not shown"
# Two lines, both on the layer chosen in the top area, which is not the layer the tool began on.
[ "$(grep -c '^line ' "$work/report")" -eq 2 ] || fail "the drawing does not hold the two lines"
current=$(awk '/^currentlayer / {print $2}' "$work/report")
[ "$current" != 32516 ] || fail "the layer box did not change the current layer"
[ "$(grep -c "^shapelayer $current\$" "$work/report")" -eq 2 ] || fail "the lines are not on the chosen layer"
echo "zoomed, origin moved and reset, lines drawn on the layer chosen in the top area; pictures beside $out"
