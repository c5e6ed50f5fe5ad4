#!/usr/bin/env bash
# Drags of the transform frame and the board's layer box in the real program on a virtual
# display, as a user meets them: the rotation handle shows the turning frame; a move shows its
# outline until the click that places it, and the lines land on the step lock's points where the
# outline showed them; the current layer switched off in the layer box leaves the screen, and
# once "Yes" makes it visible again for the next line its shapes can be selected. Pictures beside
# $2. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_LAYERS=1
start_program "$work/report"
draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"
drag() { at "$1" "$2"; xdotool mousedown 1; settle; at $((($1 + $3) / 2)) $((($2 + $4) / 2)); at "$3" "$4"; xdotool mouseup 1; settle; }
# Pixels that differ between two pictures inside the page area round the lines.
differing() {
  convert "${out%.png}-$1.png" "${out%.png}-$2.png" -compose difference -composite \
    -crop 600x400+$((X + 200))+$((Y + 150)) +repage -threshold 1% -format '%[fx:round(mean*w*h)]' info:
}
# Dark pixels inside the page area round the lines.
dark() {
  convert "${out%.png}-$1.png" -crop 600x400+$((X + 200))+$((Y + 150)) +repage -colorspace Gray \
    -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
}

xdotool key F9
settle
drag 250 200 750 500
at 900 650
shot framed

# The rotation handle, the yellow circle right of the frame at mid-height: pressed and turned,
# the frame's outline turns with it; Escape puts it back.
# The rightmost run of handle-yellow pixels on the frame's middle row (the edge handle lies left
# of it).
ry=345
rx=$(convert "${out%.png}-framed.png" -crop 80x1+$((X + 690))+$((Y + ry)) +repage txt:- |
  awk -F'[,:]' '/#FFFF80/ { if ($1 != last + 1) start = $1; last = $1 } END { if (start != "") print 690 + int((start + last) / 2) }')
[ -n "$rx" ] || fail "no rotation handle right of the frame"
drag "$rx" "$ry" 700 200
at 705 205
at 700 200
shot turning
[ "$(differing framed turning)" -gt 400 ] || fail "turning the rotation handle showed no turning frame"
key Escape
key F9
drag 250 200 750 500

# Dragged inside the frame by a distance off the step: the outline stays with the pointer after
# the release, and the click places the lines.
drag 450 300 503 347
at 510 350
at 503 347
shot released
[ "$(differing framed released)" -gt 400 ] || fail "the moving frame's outline did not show"
click_at 503 347
at 900 650
shot placed
# A click off the lines leaves them unselected, so only they are drawn there.
click_at 800 620
at 900 650
shot moved

# The current layer (the lines') switched off in the layer box: the lines leave the screen.
read -r _ lx ly _ lh < <(popups | awk '$2 < 20 && $3 > 400' | head -n 1) || fail "no layer box at the lower left"
[ "$(dark moved)" -gt 300 ] || fail "the moved lines are not on the screen"
# The fourth switch (Silk screen) of rows 20 pixels high below a 9-pixel strip.
xdotool mousemove $((lx + 30)) $((ly + 9 + 3 * 20 + 10))
click_here 1
at 900 650
shot layer-off
[ "$(dark layer-off)" -lt 100 ] || fail "the lines of the layer switched off are still drawn"

# A line started on the hidden layer asks whether to show it; "Yes", then the lines are back and
# Select All takes them.
pick_connected_lines_tool
eval "$(xdotool getwindowgeometry --shell "$window")"
before=$(popups | cut -d' ' -f1)
click_at 300 560
question=""
for _ in $(seq 1 $((50 * patience))); do
  question=$(popups | cut -d' ' -f1 | grep -v -x -F -f <(printf '%s\n' $before "$window") | head -n 1 || true)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "a line on the hidden layer asked nothing"
xdotool windowfocus --sync "$question" 2>/dev/null || true
wait_modal_keys "the question whether to show the layer did not take the keys" >/dev/null
xdotool key y
settle
key Escape
key F9
key ctrl+a
at 900 650
shot selected
[ "$(dark selected)" -gt 300 ] || fail "the lines did not come back with their layer"
import -window root "$out"

exit_program "$work/report" n
grep -qx 'selected 2' "$work/report" || fail "Select All did not take the lines of the layer shown again"
mapfile -t lines < <(grep '^line ' "$work/report")
[ "${#lines[@]}" -eq 2 ] || fail "the drawing does not hold two lines"
read -r _ step _ < <(sed -n 's/.* step \([0-9.]*\) .*/\1 x/p' "$work/report")
for l in "${lines[@]}"; do
  read -r _ x1 y1 x2 y2 <<<"$l"
  awk -v s="$step" -v v="$x1 $y1 $x2 $y2" 'BEGIN { n = split(v, p); for (i = 1; i <= n; i++) {
      q = p[i] / s; if ((q - int(q + 0.5))^2 > 1e-6) exit 1 } }' ||
    fail "a moved line left the step lock's points: $l"
done
[ "$(awk '{print $2}' <<<"${lines[0]}")" != "20.3200" ] || fail "the lines were not moved"
echo "rotated outline, snapped move, layer hidden and shown again; pictures beside $out"
cat "$work/report"
