#!/usr/bin/env bash
# The node commands in the real program on a virtual X display, driven like a user: a rectangle
# is drawn, selected with F9 and put into node editing with Start Edit; a box round its bottom side
# picks that side, Edit > Edit Mode > To Curve makes it a curve, whose first handle is dragged
# down so that it bulges (the bulging side shows while it is dragged); a box round it again and
# To Line make it straight. Pictures of each step are kept beside $2. The report written on
# closing must hold the rectangle of five nodes with straight sides again. Skips (77) when the
# virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

drag() { at "$1" "$2"; xdotool mousedown 1; settle; at $((($1 + $3) / 2)) $((($2 + $4) / 2)); at "$3" "$4"; xdotool mouseup 1; settle; }
# Edit > Edit Mode, then the item's key.
edit_mode() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+e
  settle
  xdotool key Up Right
  settle
  xdotool key "$1"
  settle
}

# Draw > Drawing Tools > Rectangle, two corners.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove $((X + 164)) $((Y + 8)); click_here 1
xdotool key t
settle
xdotool key e
settle
click_at 300 300
click_at 600 500

# F9, a click on the bottom side, Edit > Start Edit.
xdotool key F9
settle
click_at 450 500
xdotool key alt+e
settle
xdotool key Up Up Return
settle
shot nodes
# The shape in edit shows in the "Edit objects..." colour (silver), not in its own black.
find_blob "${out%.png}-nodes.png" 450 300 'r == 192 && g == 192 && b == 192' >/dev/null ||
  fail "the rectangle in edit is not drawn in the edit colour"
find_blob "${out%.png}-nodes.png" 450 300 'r + g + b < 100' >/dev/null &&
  fail "the rectangle in edit is still drawn black"

# A box round the bottom side picks it with its two corners; To Curve.
drag 260 470 640 540
shot picked
# The side picked in it takes the picked-in-edit colour (magenta) over the edit colour.
find_blob "${out%.png}-picked.png" 450 500 'r == 255 && g == 0 && b == 255' >/dev/null ||
  fail "the picked side is not drawn in the picked-in-edit colour"
edit_mode c
shot curve

# The curve's first handle lies a third along the side, drawn as a small cyan square: it is
# found in the picture by its colour and dragged down.
find_handle() { find_blob "$1" "$2" "$3" 'r < 100 && g > 150 && b > 150'; }
read -r hx hy < <(find_handle "${out%.png}-curve.png" 400 500) || fail "no control handle on the curved side"
drag "$hx" "$hy" "$hx" $((hy + 80))
# Before the ending click the side already shows, inverted, where the release will put it: the
# curve a third of the way along runs some 35 pixels below the side, where the picture before
# the drag was blank.
shot dragging
dark() { find_blob "$1" "$hx" $((hy + 35)) 'r + g + b < 384' >/dev/null; }
dark "${out%.png}-curve.png" && fail "something lay below the side before the drag"
dark "${out%.png}-dragging.png" || fail "no ghost of the dragged side during the drag"
click_at "$hx" $((hy + 80))
shot bulged

# A box round the bulging side, To Line: the rectangle is straight again.
drag 260 470 640 620
edit_mode l
shot straight
import -window root "$out"

exit_program "$work/report" n
grep -qx 'shapes 1' "$work/report" || fail "the drawing does not hold one shape"
grep -q '^polycurve 5 ' "$work/report" || fail "the rectangle is not five nodes again"
grep '^polycurve ' "$work/report" | awk '{ for (i = 5; i <= NF; i += 3) if ($i != 0 && $i != 1) exit 1 }' ||
  fail "the rectangle still holds curve nodes"
echo "a rectangle side went to a curve, bulged and came back straight; pictures beside $out"
cat "$work/report"
