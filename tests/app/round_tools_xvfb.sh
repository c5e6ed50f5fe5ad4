#!/usr/bin/env bash
# The arc and circle tools in the real program on a virtual X display, driven the way a user
# does: each tool the edition offers is picked from Draw > Drawing Tools and draws with mouse
# clicks, Circle, Centre and Radius with the radius typed into its Circle Settings, and Arc
# Through Three Points with points typed into the coordinate entry. Each shape is undone and
# redone; the drawing is saved, the program started again on the file, and the test reports
# written on closing must hold the same shapes with the geometry the clicks and values give.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Draw > Drawing Tools, then the item at the height given (frame pixels) in the fly-out menu.
pick_tool() {
  xdotool mousemove $((X + 157)) $((Y + 8)); click_here 1
  # The pointer goes onto the item within the wait for its submenu: resting on it first, a slow
  # machine opened the submenu before the wait began and the wait saw nothing new.
  open_submenu 210 30
  xdotool mousemove $((X + 330)) $((Y + 30))
  settle
  xdotool mousemove $((X + 380)) $((Y + $1))
  settle
  click_here 1
}
click_at() {
  xdotool mousemove $((X + $1)) $((Y + $2))
  settle
  click_here 1
}
expect_drawn() {
  awk -v d="$(darkness_at "$1" "$2")" 'BEGIN { exit !(d < 0.5) }' || fail "$3: nothing drawn near $1,$2"
}
# Blank: nothing darker than the step grid's light grey dots, which may lie in the square.
expect_blank() {
  awk -v d="$(darkness_at "$1" "$2")" 'BEGIN { exit !(d > 0.55) }' || fail "$3: still drawn near $1,$2"
}
# Edit > Undo takes the shape away and Edit > Redo brings it back; the point lies on the shape.
undo_redo() {
  xdotool mousemove $((X + 600)) $((Y + 600))
  settle
  expect_drawn "$1" "$2" "$3"
  xdotool key ctrl+z
  settle
  expect_blank "$1" "$2" "$3 undone"
  xdotool key ctrl+r
  settle
  expect_drawn "$1" "$2" "$3 redone"
}
# Cancels the tool: the right button at its first point ends it.
end_tool() {
  xdotool mousemove $((X + 600)) $((Y + 600))
  settle
  click_here 3
}

# Circle, Centre and Point: the centre, then a point on the circle.
pick_tool 95
click_at 300 250
xdotool mousemove $((X + 360)) $((Y + 250))
settle
import -window root "${out%.png}-rubber.png"
click_at 380 250
undo_redo 380 250 "circle by centre and point"
# Undo and Redo have ended the tool: Select Objects runs, and a right click would open the
# selection's popup menu rather than end anything.
wait_state '^tool 33160$' "after Undo and Redo Select Objects is not the tool" >/dev/null

# Circle, Centre and Radius: its settings come up; the radius is typed, and the circle then
# hangs on the cursor by its centre until a click places it.
pick_tool 117
dialog=$(wait_window '^Circle Settings$' 30) || fail "Circle, Centre and Radius showed no Circle Settings"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
import -window root "${out%.png}-circle-settings.png"
xdotool key ctrl+a
xdotool type --delay 30 "0.5"
xdotool key Tab
xdotool key ctrl+a
xdotool type --delay 30 "0"
xdotool key Return
settle
xdotool windowfocus --sync "$window" 2>/dev/null || true
click_at 600 250
end_tool

# Arc, Centre, Start and End: the centre, the start (the radius follows), then the end.
pick_tool 139
click_at 300 520
click_at 380 520
click_at 300 400
end_tool

# Arc Through Three Points, its points typed into the coordinate entry: Abs, x, Tab, y, Return.
pick_tool 161
type_point() {
  xdotool mousemove $((X + 72)) $((Y + 71)); click_here 1
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  xdotool key Tab
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
  xdotool key Return
  settle
}
type_point 3 0.5
type_point 4 1.5
type_point 5 0.5
end_tool
import -window root "$out"

saved=$work/round.osd
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove $((X + 600)) $((Y + 600))
xdotool key alt+f
settle
xdotool key a
wait_window '^Save As$' >/dev/null || fail "File > Save As showed no save dialog"
type_file_name "$saved" "no drawing file was written"
exit_program "$work/report1"

# Four shapes: two circles and two arcs, in the order drawn.
report=$work/report1
grep -qx 'shapes 4' "$report" || fail "the drawing does not hold four shapes"
mapfile -t circles < <(grep '^circle ' "$report")
mapfile -t arcs < <(grep '^arc ' "$report")
[ "${#circles[@]}" -eq 2 ] || fail "the drawing does not hold two circles"
[ "${#arcs[@]}" -eq 2 ] || fail "the drawing does not hold two arcs"
near() { awk -v a="$1" -v b="$2" 'BEGIN { exit !((a - b)^2 < 1e-6) }'; }

read -r _ c1x c1y r1 <<<"${circles[0]}"
awk -v r="$r1" 'BEGIN { exit !(r > 1) }' || fail "the circle by centre and point has no size"
read -r _ c2x c2y r2 <<<"${circles[1]}"
near "$r2" 12.7 || fail "the circle of the typed radius 0.5in has radius $r2 mm"
near "$c2y" "$c1y" || fail "the second circle's centre is not level with the first one's"

# The arc by centre, start and end: start to the right of the centre, end above it, anticlockwise.
read -r _ ax ay ar asx asy aex aey adir <<<"${arcs[0]}"
near "$asy" "$ay" || fail "the arc's start is not level with its centre"
awk -v s="$asx" -v c="$ax" 'BEGIN { exit !(s > c) }' || fail "the arc does not start right of its centre"
near "$aex" "$ax" || fail "the arc's end is not above its centre"
awk -v e="$aey" -v c="$ay" -v r="$ar" 'BEGIN { exit !((e - c - r)^2 < 1e-6) }' || fail "the arc's end is not on its circle above the centre"
[ "$adir" = 0 ] || fail "the arc is not anticlockwise"

# The arc through the typed points (3, 0.5), (4, 1.5), (5, 0.5) inches: radius 1 inch, its ends
# two inches apart on one level, the centre an inch below the middle point.
read -r _ tx ty tr tsx tsy tex tey _ <<<"${arcs[1]}"
near "$tr" 25.4 || fail "the three-point arc has radius $tr mm, not an inch"
near "$tsy" "$tey" || fail "the three-point arc's ends are not level"
near "$(awk -v a="$tex" -v b="$tsx" 'BEGIN { print a - b }')" 50.8 || fail "the three-point arc's ends are not two inches apart"
near "$ty" "$tsy" || fail "the three-point arc's centre is not level with its ends"

# Reopened from the command line: the same shapes.
start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "${out%.png}-reopened.png"
exit_program "$work/report2"
diff "$work/report1" "$work/report2" >&2 || fail "the reopened drawing differs from the saved one"
echo "arcs and circles drawn, undone, redone, saved and reopened; picture $out"
cat "$work/report2"
