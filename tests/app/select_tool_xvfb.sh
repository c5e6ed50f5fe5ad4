#!/usr/bin/env bash
# The Select Objects tool in the real program on a virtual X display, driven like a user: draws
# two lines, selects one by a click and both by a box, moves them by dragging inside the frame,
# scales them by a corner handle, undoes the scaling, opens the properties of one line, starts
# node editing and drags a node. Pictures of the frame, the dialog and the node handles are kept
# beside $2. The report written on closing must show the two lines still joined, the dragged
# node moved. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"

draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"
click_at() { at "$1" "$2"; click_here 1; }

# Ctrl+A while the line tool still runs: both lines selected under the selection tool, whose
# prompt and help show beside the handles, not the line tool's.
key ctrl+a
ask_state >"$work/all"
grep -qx 'selected 2' "$work/all" && grep -qx 'tool 33160' "$work/all" && grep -qx 'help 33160' "$work/all" &&
  grep -qx 'prompt Select object(s)/transform/edit' "$work/all" ||
  fail "after Select All: $(grep -E '^(tool|prompt|help|selected) ' "$work/all" | tr '\n' ' ')"
shot all
drag() { at "$1" "$2"; xdotool mousedown 1; settle; at $((($1 + $3) / 2)) $((($2 + $4) / 2)); at "$3" "$4"; xdotool mouseup 1; settle; }

# F9 chooses Select Objects; a click on the first line selects it alone.
xdotool key F9
settle
click_at 400 350
shot one

# A box round both lines, then a drag inside the frame moves them by 50 pixels each way; like
# every handle's drag it ends at the next click.
drag 250 200 750 500
shot both
drag 450 300 500 350
click_at 500 350
shot moved

# The top-right corner handle of the moved frame scales about the bottom-left corner; a
# handle drag ends at the next click. The lines were drawn on the step grid, so the handle is
# looked for in the picture: the 7-pixel square with a black outline near where the corner
# should be (its pale fill goes white at the threshold).
find_handle() {
  local picture=$1 cx=$2 cy=$3 r=20
  convert "$picture" -crop $((2 * r + 1))x$((2 * r + 1))+$((X + cx - r))+$((Y + cy - r)) +repage \
    -colorspace Gray -threshold 50% txt:- | awk -v ox=$((cx - r)) -v oy=$((cy - r)) '
      /^[0-9]/ { split($1, p, "[,:]"); black[p[1], p[2]] = ($0 ~ /#000000|black/) }
      END {
        for (y = 0; y <= 34; y++) for (x = 0; x <= 34; x++) {
          ok = 1
          for (j = 0; j < 7 && ok; j++) for (i = 0; i < 7 && ok; i++)
            if ((i == 0 || i == 6 || j == 0 || j == 6) && !black[x + i, y + j]) ok = 0
          if (ok) { print ox + x + 3, oy + y + 3; exit }
        }
      }'
}
read -r hx hy < <(find_handle "${out%.png}-moved.png" 750 300) || fail "no corner handle in the picture"
drag "$hx" "$hy" 850 250
click_at 850 250
shot scaled
xdotool key ctrl+z
settle
shot undone

# One line, and its properties from Edit > Property...
click_at 450 400
xdotool key alt+e
settle
xdotool key Up Up Up Return
settle
shot property
[ "$(xdotool getactivewindow 2>/dev/null || true)" != "$window" ] || fail "Edit > Property showed no dialog"
xdotool key Escape
settle

# Edit > Start Edit, then the line's start node dragged up and left.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+e
settle
xdotool key Up Up Return
settle
shot nodes
# The line's start is the moved frame's top-left corner, which the frame's top-left handle
# touches diagonally from outside: four pixels right and down from the handle's middle.
read -r nx ny < <(find_handle "${out%.png}-moved.png" 350 300) || fail "no top-left handle in the picture"
drag "$((nx + 4))" "$((ny + 4))" 320 200
click_at 320 200
shot edited
import -window root "$out"

exit_program "$work/report" n
grep -qx 'shapes 2' "$work/report" || fail "the drawing does not hold two shapes"
mapfile -t lines < <(grep '^line ' "$work/report")
[ "${#lines[@]}" -eq 2 ] || fail "the drawing does not hold two lines"
read -r _ ax1 ay1 ax2 ay2 <<<"${lines[0]}"
read -r _ bx1 by1 bx2 by2 <<<"${lines[1]}"
# Moved together, the lines still meet; the dragged start no longer lies level with the second
# line's end, as it did when drawn.
awk -v v="$ax2 $ay2 $bx1 $by1" 'BEGIN { split(v, p); exit !((p[1] - p[3])^2 + (p[2] - p[4])^2 < 1e-6) }' ||
  fail "the lines no longer meet"
awk -v v="$ay1 $by2" 'BEGIN { split(v, p); exit !((p[1] - p[2])^2 > 1e-6) }' || fail "the node was not dragged"
echo "selected, moved, scaled, undone and node-edited; pictures beside $out"
cat "$work/report"
