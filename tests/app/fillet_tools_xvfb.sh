#!/usr/bin/env bash
# The corner tools in the real program on a virtual X display, driven like a user: two corners
# of two lines each; the first rounded with Draw > Drawing Tools > Fillet, the second cut with
# Draw > Drawing Tools > Chamfer. Each is undone and redone with Ctrl+Z and Ctrl+R, the screen
# checked in between. The drawing is saved, the program started again on the file, and the
# report written on closing must show the same shapes with the corners' geometry: trimmed lines
# and an arc, and a chamfer line joining the cut ends. (The board edition this program runs as
# offers Divide Angle in neither its menus nor its tool boxes; the document tests drive it.)
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

shot() { import -window root "$work/$1.png"; }

# The darkest grey (0 black, 1 white) in a 7 x 7 patch around a point of the frame.
darkness() {
  convert "$work/$1.png" -crop 7x7+$((X + $2 - 3))+$((Y + $3 - 3)) +repage -colorspace Gray \
    -format '%[fx:minima]' info:
}
expect_ink() { awk -v d="$(darkness "$1" "$2" "$3")" 'BEGIN { exit !(d < 0.5) }' || fail "$4"; }
# Blank: nothing darker than the step grid's light grey dots, which may lie in the square.
expect_blank() { awk -v d="$(darkness "$1" "$2" "$3")" 'BEGIN { exit !(d > 0.55) }' || fail "$4"; }

click_at() {
  xdotool mousemove $((X + $1)) $((Y + $2))
  settle
  click_here 1
}

# An option dialog the tool opens at its start is answered with OK.
accept_settings() {
  local dlg
  if dlg=$(wait_window "$settings" 5); then
    xdotool windowfocus --sync "$dlg" 2>/dev/null || true
    xdotool key Return
    settle
  fi
}

# A menu command by its mnemonics, from the frame: the Draw menu, a submenu, an item.
menu() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 500)) $((Y + 600))
  for key in "$@"; do
    xdotool key "$key"
    settle
  done
  settle
  accept_settings
}

# Two connected lines meeting at a right angle, their corner at the point, arms 80 pixels up.
draw_corner() {
  local cx=$1 cy=$2
  settings='^Line Settings$'
  menu alt+d t c
  click_at $((cx - 80)) $((cy - 80))
  click_at "$cx" "$cy"
  click_at $((cx + 80)) $((cy - 80))
  xdotool mousemove $((X + cx)) $((Y + cy + 60))
  settle
  click_here 3
}

undo_redo() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key ctrl+z
  settle
  shot "$1-undone"
  xdotool key ctrl+r
  settle
  shot "$1-redone"
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Points are taken where they are clicked: View > Step Lock, on from the start, goes off.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove $((X + 500)) $((Y + 600))
xdotool key alt+v
settle
xdotool key t
settle

# Fillet: the corner at 250,450 gets an arc; the lines no longer reach it.
draw_corner 250 450
settings='^Fillet Settings$'
menu alt+d t f
click_at 200 400
# The line picked first shows in the highlight colour (magenta) until the second is picked.
shot fillet-first
find_blob "$work/fillet-first.png" 200 400 'r == 255 && g == 0 && b == 255' >/dev/null ||
  fail "the line picked first is not shown highlighted"
click_at 300 400
shot fillet
expect_blank fillet 250 450 "the filleted corner is still drawn"
expect_ink fillet 200 400 "the filleted lines are gone"
undo_redo fillet
expect_ink fillet-undone 250 450 "undo did not bring the corner back"
expect_blank fillet-redone 250 450 "redo did not round the corner again"

# Chamfer: the corner at 450,450 is cut off.
draw_corner 450 450
settings='^Chamfer Settings$'
menu alt+d t h
click_at 400 400
click_at 500 400
shot chamfer
expect_blank chamfer 450 450 "the chamfered corner is still drawn"
undo_redo chamfer
expect_ink chamfer-undone 450 450 "undo did not bring the corner back"
expect_blank chamfer-redone 450 450 "redo did not cut the corner again"

cp "$work/chamfer-redone.png" "$out"

# File > Save As, then leave the program.
saved=$work/corners.osd
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+f
settle
xdotool key a
wait_window '^Save As$' >/dev/null || fail "File > Save As showed no save dialog"
type_file_name "$saved" "no drawing file was written"
exit_program "$work/report1"

# Reopened from the command line: the same shapes.
start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "${out%.png}-reopened.png"
exit_program "$work/report2"
diff "$work/report1" "$work/report2" >&2 || fail "the reopened drawing differs from the saved one"

report=$work/report2
grep -qx 'shapes 6' "$report" || fail "the drawing does not hold six shapes"
[ "$(grep -c '^arc ' "$report")" -eq 1 ] || fail "the drawing does not hold one arc"
mapfile -t lines < <(grep '^line ' "$report")
[ "${#lines[@]}" -eq 5 ] || fail "the drawing does not hold five lines"

# The lines in drawing order: the two filleted ones (the arc follows them), then the chamfer's
# two cut lines and its line.
awk '
  function d(x1, y1, x2, y2) { return sqrt((x1 - x2)^2 + (y1 - y2)^2) }
  { n++; x1[n] = $2; y1[n] = $3; x2[n] = $4; y2[n] = $5 }
  END {
    # Fillet: the trimmed lines no longer meet, and are cut back by the same length.
    if (d(x2[1], y2[1], x1[2], y1[2]) < 1) { print "the filleted lines still meet"; exit 1 }
    a = d(x1[1], y1[1], x2[1], y2[1]); b = d(x1[2], y1[2], x2[2], y2[2])
    if ((a - b)^2 > 1e-4) { print "the filleted lines are cut back unequally"; exit 1 }
    # Chamfer: its line (5) runs from the end of line 3 to the start of line 4.
    if (d(x1[5], y1[5], x2[3], y2[3]) > 1e-3 || d(x2[5], y2[5], x1[4], y1[4]) > 1e-3) {
      print "the chamfer line does not join the cut ends"; exit 1 }
    if (d(x2[3], y2[3], x1[4], y1[4]) < 1) { print "the chamfered lines still meet"; exit 1 }
  }' < <(printf '%s\n' "${lines[@]}") >&2 || fail "the corners' geometry is wrong"
echo "fillet and chamfer made, undone, redone, saved and reopened; picture $out"
cat "$report"
