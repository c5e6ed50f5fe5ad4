#!/usr/bin/env bash
# Draws two connected lines in the real program on a virtual X display, the way a user does:
# picks the connected-lines tool from the Draw/Edit tool box's line fly-out, clicks three points
# on the page and ends the chain with the right button. Saves a picture of the screen and checks
# the test report the program writes on closing: the drawing holds exactly the two lines, joined.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"

draw_connected_lines
import -window root "$out"

# File > Exit: the frame writes the report before it asks about saving.
xdotool mousemove $((X + 500)) $((Y + 400))
xdotool key alt+f
settle
xdotool key x
for _ in $(seq 1 50); do [ -s "$work/report" ] && break; sleep 0.1; done
[ -s "$work/report" ] || fail "the program wrote no report on closing"

# Exactly two shapes, both lines, the second starting where the first ends.
grep -qx 'shapes 2' "$work/report" || fail "the drawing does not hold two shapes"
mapfile -t lines < <(grep '^line ' "$work/report")
[ "${#lines[@]}" -eq 2 ] || fail "the drawing does not hold two lines"
read -r _ ax1 ay1 ax2 ay2 <<<"${lines[0]}"
read -r _ bx1 by1 bx2 by2 <<<"${lines[1]}"
awk -v a="$ax2 $ay2" -v b="$bx1 $by1" 'BEGIN { split(a, p); split(b, q);
  exit !((p[1] - q[1])^2 + (p[2] - q[2])^2 < 1e-6) }' || fail "the second line does not start at the first one's end"
awk -v l="$ax1 $ay1 $ax2 $ay2 $bx1 $by1 $bx2 $by2" 'BEGIN { split(l, v);
  exit !((v[1] - v[3])^2 + (v[2] - v[4])^2 > 1 && (v[5] - v[7])^2 + (v[6] - v[8])^2 > 1) }' ||
  fail "a line has no length"

expect_lines_in_picture "$out" picture
echo "two connected lines drawn; picture $out"
cat "$work/report"
