#!/usr/bin/env bash
# The arrange, group and delete commands in the real program on a virtual X display, driven like
# a user: draws two connected lines and a rectangle, selects all three by a box, groups them
# (Ctrl+G) and ungroups them (Ctrl+U), puts the rectangle back one place (Ctrl+K), brings it
# forward again (Ctrl+W) and back once more, deletes a line (Del) and undoes it, cuts the other
# line (Ctrl+X) and undoes that, selects everything (Ctrl+A), opens the properties of the
# rectangle (a poly-curve, shown by the path dialog), saves, leaves and opens the drawing again.
# The test reports give the drawing order. Pictures of each step are kept beside $2. Skips (77)
# when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

start_program "$work/report1"
draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"
click_at() { at "$1" "$2"; click_here 1; }
drag() { at "$1" "$2"; xdotool mousedown 1; settle; at $((($1 + $3) / 2)) $((($2 + $4) / 2)); at "$3" "$4"; xdotool mouseup 1; settle; }
key() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key "$@"; settle; }

# Draw > Drawing Tools > Rectangle, two corners, then F9 for Select Objects.
xdotool mousemove $((X + 164)) $((Y + 8)); click_here 1
xdotool key t
settle
xdotool key e
settle
for p in "350 520" "650 620"; do
  read -r px py <<<"$p"
  at $((px - 6)) $((py - 4))
  at "$px" "$py"
  click_here 1
done
key F9
shot drawn

# All three in a box, grouped: one group selected; then ungrouped.
drag 250 200 750 750
key ctrl+g
shot grouped
key ctrl+u
shot ungrouped

# The rectangle (its lower side) one place back: the lines' order changes round it.
click_at 420 620
key ctrl+k
click_at 420 620
key ctrl+w
click_at 420 620
key ctrl+k
shot arranged

# The first line deleted and undone; the second cut and undone.
click_at 400 350
key Delete
shot deleted
key ctrl+z
click_at 600 350
key ctrl+x
shot cut
key ctrl+z
shot restored

# Everything selected, then Select Objects again (F9).
key ctrl+a
shot all
key F9

# The rectangle alone (a click beside the frame drops the selection first), and its properties
# from Edit > Property...
click_at 760 450
click_at 420 620
shot rectangle
xdotool key alt+e
settle
xdotool key Up Up Up Return
settle
dialog=$(wait_window '^Single Line Path Properties$' 20) || fail "the path showed no properties dialog"
shot properties
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Escape
settle

# Saved, left, and opened again.
saved=$work/arranged.osd
key alt+f
xdotool key a
wait_window '^Save As$' >/dev/null || fail "File > Save As showed no save dialog"
type_file_name "$saved" "no drawing file was written"
exit_program "$work/report1"
start_program "$work/report2" "$saved"
import -window root "$out"
exit_program "$work/report2"

for r in report1 report2; do
  grep -qx 'shapes 3' "$work/$r" || fail "the drawing does not hold three shapes ($r)"
  # Back one, forward one and back one again: the rectangle lies between the two lines.
  [ "$(grep -v '^shapes\|^grid\|^selected\|^sheet\|^origin' "$work/$r" | cut -d' ' -f1 | tr '\n' ' ')" = "line polycurve line " ] ||
    fail "the rectangle does not lie between the lines ($r)"
done
echo "grouped, ungrouped, arranged, deleted, cut, undone and reopened; pictures beside $out"
cat "$work/report2"
