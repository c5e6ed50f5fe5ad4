#!/usr/bin/env bash
# The path tools in the real program on a virtual X display, driven like a user: Draw > Drawing
# Tools > Compound Path draws an open path of a line, an arc and a curve, switching the kind of
# the next segment through Draw > Path Segment while the path is being drawn; then a polyline that
# Line (Close) closes; the arc's tangent guide shows across the window until the next click. Undo takes the polyline away and Redo brings it back. The drawing is saved
# and, reopened from the command line, holds the same two paths. Pictures of each step are kept
# beside $2. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Draw > Path Segment > the item with the mnemonic $1.
segment_kind() { key alt+d; key g; key "$1"; }

# Draw > Drawing &Tools > Compoun&d Path.
key alt+d
key t
key d
click_at 250 250
click_at 400 250
# Each click adds a segment of the chosen kind: an arc on from the line, then a curve.
segment_kind a
click_at 400 350
# The arc leaves a guide along its end direction (here leftwards along y 350) across the whole
# drawing window while the next segment follows the pointer; the next click takes it away.
at 320 440
shot guide
for x in 120 880; do
  awk -v d="$(darkness_at $x 350)" 'BEGIN { exit !(d < 0.5) }' || fail "no guide through the arc's end at $x,350"
done
segment_kind b
click_at 250 350
at 320 440
awk -v d="$(darkness_at 120 350)" 'BEGIN { exit !(d > 0.55) }' || fail "the guide stays after the next segment"
click_at 250 350 3
shot open-path

# A polyline of lines, which Line (Close) closes back to its start when the right button ends it.
click_at 600 250
segment_kind c
click_at 750 250
click_at 750 400
click_at 750 400 3
shot closed-path

key ctrl+z
shot undone
key ctrl+r
shot redone

saved=$work/paths.osd
save_drawing_as "$saved"
import -window root "$out"
exit_program "$work/report1"

report=$work/report1
grep -qx 'shapes 2' "$report" || fail "the drawing does not hold the path and the polyline"
grep -qx 'pathkinds CLine CArc CCurve' "$report" ||
  fail "the open path is not a line, an arc and a curve: $(grep '^pathkinds' "$report")"
grep -qx 'pathclosed 0' "$report" || fail "the path of a line, an arc and a curve is closed"
# Lines alone make a poly-curve: its nodes (x y type) are the start, two corners and the start
# again.
polyline=$(grep '^polycurve ' "$report") || fail "the polyline is not a poly-curve"
read -r _ count x0 y0 _ _ _ _ _ _ _ xn yn _ <<<"$polyline"
[ "$count" = 4 ] && [ "$x0" = "$xn" ] && [ "$y0" = "$yn" ] ||
  fail "the polyline is not three lines closed back to its start: $polyline"

start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "${out%.png}-reopened.png"
exit_program "$work/report2"
diff <(grep '^path\|^polycurve' "$work/report1") <(grep '^path\|^polycurve' "$work/report2") >&2 ||
  fail "the reopened paths differ from the saved ones"
echo "an open path of a line, an arc and a curve and a closed polyline drawn, undone, redone, saved and reopened; pictures beside $out"
cat "$work/report2"
