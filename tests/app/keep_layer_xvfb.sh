#!/usr/bin/env bash
# A moved shape keeps its layer, in the real program on a virtual display: two lines drawn on the
# current layer, another layer made current in the top area's layer box, then the lines selected and
# dragged by their body. They must stay on their own layer, not move to the current one. Pictures beside $2. Skips (77) when the display tools are missing.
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

drawn=$(ask_state | sed -n 's/^currentlayer //p')
[ -n "$drawn" ] || fail "no current layer in the program's state"

# The top area's layer box, while the lines' tool still runs: the layer above the lines' one
# made current.
click_at 575 71
xdotool key Up
settle
xdotool key Return
settle

# The lines selected by a box and moved by their body: the outline follows the pointer after the
# release and the click places them.
key F9
at 900 650
shot before
drag 250 200 750 500
drag 450 300 503 347
click_at 503 347
click_at 800 620
at 900 650
shot moved
[ "$(differing before moved)" -gt 400 ] || fail "the lines were not moved"
import -window root "$out"

exit_program "$work/report" n
current=$(sed -n 's/^currentlayer //p' "$work/report")
[ -n "$current" ] && [ "$current" != "$drawn" ] || fail "the layer box did not change the current layer ($current)"
mapfile -t layers < <(sed -n 's/^shapelayer //p' "$work/report")
[ "${#layers[@]}" -eq 2 ] || fail "the drawing does not hold the two lines"
for l in "${layers[@]}"; do
  [ "$l" = "$drawn" ] || fail "a moved line left its layer $drawn for $l (current $current)"
done
echo "moved lines kept their layer $drawn with layer $current current; pictures beside $out"
cat "$work/report"
