#!/usr/bin/env bash
# The path tools the board edition offers, in the real program on a virtual X display: PCB >
# Compound Track Area draws a closed area through three clicked points (a right click finishes
# it), and PCB > Compound Track an open track through three more. Pictures of the rubber segment
# and of the finished shapes are kept beside $2. The report written on closing must hold the two
# paths. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

# PCB, then the item's key.
pcb_tool() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+p
  settle
  xdotool key "$1"
  settle
}

pcb_tool r   # Compound Track A&rea
click_at 300 250
click_at 500 250
at 480 400
at 500 420
shot rubber
click_at 500 420
click_at 500 420 3
shot area

pcb_tool k   # Compound Trac&k
click_at 300 500
click_at 450 560
click_at 650 500
click_at 650 500 3
shot track
import -window root "$out"

exit_program "$work/report" n
grep -qx 'shapes 2' "$work/report" || fail "the drawing does not hold the area and the track"
[ "$(grep -c '^other CPath' "$work/report")" -eq 2 ] || fail "not two paths"
echo "a track area and a track drawn through clicked points; pictures beside $out"
cat "$work/report"
