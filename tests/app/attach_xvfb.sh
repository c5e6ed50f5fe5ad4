#!/usr/bin/env bash
# Attach in the real program on a virtual X display, driven with the mouse: draws two connected
# lines, zooms out and switches View > Attach on, and starts a third line a few pixels off the
# corner where the first two meet. The new line must start exactly on that corner (end points
# attach by default). Saves a picture of the screen and checks the test report written on closing.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"

draw_connected_lines

# Four steps of the Drawing Aids box's Zoom Out (fourth row, right column): a grid step then
# measures about 4 pixels, less than the attach box's half side (2/200 of the 768-pixel screen's
# height: 7 pixels), so that a point the grid lock puts on the grid point beside the corner is
# still pulled onto the corner only by attach.
read -r _ ax ay _ _ < <(popups | awk '$2 > 800' | sort -k5 -n -r | head -n 1) ||
  fail "the Drawing Aids tool box is not on the screen"
cell=27
for _ in 1 2 3 4; do
  xdotool mousemove $((ax + 1 + cell + cell / 2)) $((ay + 9 + 3 * cell + cell / 2)); click_here 1
done

# View > Attach on.
xdotool mousemove $((X + 600)) $((Y + 550))
xdotool key alt+v
settle
xdotool key c
settle

# The grid point nearest the clicked corner lies at 505,442 of the screen and the zooms quarter
# its distance from the view's centre at 505,408: the corner is now at 505,416. The connected-
# lines tool is still chosen: a new chain from 3 pixels right of it, where the grid lock alone
# would take the grid point to the right of the corner.
xdotool mousemove $((X + 508)) $((Y + 417))
settle
click_here 1
xdotool mousemove $((X + 520)) $((Y + 540))
settle
click_here 1
xdotool mousemove $((X + 650)) $((Y + 520))
settle
click_here 3
import -window root "$out"

exit_program "$work/report" n
grep -qx 'shapes 3' "$work/report" || fail "the drawing does not hold three shapes"
mapfile -t lines < <(grep '^line ' "$work/report")
[ "${#lines[@]}" -eq 3 ] || fail "the drawing does not hold three lines"
read -r _ _ _ cx cy <<<"${lines[0]}"
read -r _ sx sy _ _ <<<"${lines[2]}"
[ "$cx $cy" = "$sx $sy" ] || fail "the third line starts at $sx,$sy, not on the corner $cx,$cy"
# The three lines meet at the corner in the picture.
dark=$(convert "$out" -crop 9x9+$((X + 501))+$((Y + 421)) +repage -colorspace Gray -format '%[fx:minima]' info:)
awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }' || fail "no lines meet at the corner in the picture"
echo "the third line starts on the corner $cx,$cy; picture $out"
cat "$work/report"
