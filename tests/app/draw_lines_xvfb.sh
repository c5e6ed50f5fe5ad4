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
sleep 0.3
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

# The picture shows each line: dark pixels around the middle of each clicked segment, where
# the page is otherwise white.
for seg in "0 1" "1 2"; do
  read -r i j <<<"$seg"
  read -r x1 y1 <<<"${points[$i]}"
  read -r x2 y2 <<<"${points[$j]}"
  mx=$((X + (x1 + x2) / 2)) my=$((Y + (y1 + y2) / 2))
  dark=$(convert "$out" -crop 13x13+$((mx - 6))+$((my - 6)) +repage -colorspace Gray -format '%[fx:minima]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }' || fail "no line in the picture near $mx,$my"
done
echo "two connected lines drawn; picture $out"
cat "$work/report"
