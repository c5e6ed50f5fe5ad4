#!/usr/bin/env bash
# Contours in the real program on a virtual X display, driven like a user: two rectangles, one
# inside the other, and a third across the outer one's corner are drawn; Draw > Contour, through
# its Contour Settings, contours the inner rectangle's region three times inside, the L-shaped
# region of the two crossing rectangles three times inside (its boundary traced through both
# from a click in it), and both crossing rectangles three times outside. Each set of contours is
# undone in one step and redone, the drawing saved, the program left and started again on the
# file. The reports written on closing must hold the rectangles and the nine contours both times.
# Pictures are kept beside $2. Skips (77) when the display tools are missing. (The board
# edition's menus leave Boundary Fill out.)
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_ATTRIBUTES=1

click_at() { at "$1" "$2"; click_here 1; }
focus_frame() { xdotool windowfocus --sync "$window" 2>/dev/null || true; }
# Draw, then the keys of the items.
draw_menu() {
  focus_frame
  xdotool mousemove $((X + 164)) $((Y + 8)); click_here 1
  for k in "$@"; do xdotool key "$k"; settle; done
}
# Draw > Drawing Tools > Rectangle, two corners; the right button ends the tool.
draw_rectangle() {
  draw_menu t e
  for p in "$1 $2" "$3 $4"; do
    read -r px py <<<"$p"
    at $((px - 6)) $((py - 4))
    click_at "$px" "$py"
  done
  at 700 600
  click_here 3
}
count_in_report() { grep -c "$1" "$2" || true; }
# The tool waits for the next region and shows its settings again; Cancel, at the dialog's bottom
# right, puts them away.
settings_away() {
  dialog=$(wait_window '^Contour Settings$' 30 0.1) || fail "Contour Settings did not come back after the $1"
  settle
  eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^X=/DX=/; s/^Y=/DY=/; s/^WIDTH=/DW=/; s/^HEIGHT=/DH=/')"
  xdotool mousemove $((DX + DW - 50)) $((DY + DH - 22)); click_here 1
  focus_frame
  at 700 600
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"
draw_rectangle 250 250 450 420
draw_rectangle 310 300 390 370
# A third rectangle across the outer one's top right corner: the two make an L-shaped region.
draw_rectangle 400 200 550 300
shot rectangles

# Draw > Contour: Contour Settings asks for the spacing and the number of contours.
draw_menu u
dialog=$(wait_window '^Contour Settings$' 30 0.1) || {
  # The dialog did not come up by itself: the tool's settings command shows it.
  xdotool key F2
  wait_window '^Contour Settings$' 30 0.1
} || fail "Draw > Contour showed no Contour Settings"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
settle
xdotool key ctrl+a
xdotool type --delay 30 "0.05in"
xdotool key Tab
xdotool key ctrl+a
xdotool type --delay 30 "3"
shot contour-settings
xdotool key Return
settle
focus_frame
click_at 320 335
settings_away "inner contours"
shot contoured
xdotool key ctrl+z
settle
shot undone
xdotool key ctrl+r
settle

# The boundary is traced through both crossing rectangles: a click inside the L they make, near
# its right side, contours that region three times inside.
contour_click() {
  draw_menu u
  dialog=$(wait_window '^Contour Settings$' 30 0.1) || fail "Draw > Contour showed no Contour Settings ($3)"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  settle
  xdotool key Return
  settle
  focus_frame
  click_at "$1" "$2"
  settings_away "$3"
}
contour_click 540 260 "contours of the L"
shot traced-l

# Outside too: a click just outside the outer rectangle's left side contours both crossing
# rectangles outwards, three times with the settings kept, as one step that one undo takes back
# and one redo restores.
contour_click 243 335 "outside contours"
shot contoured-outside
xdotool key ctrl+z
settle
shot outside-undone
xdotool key ctrl+r
settle
import -window root "$out"

saved=$work/contoured.osd
save_drawing_as "$saved"
exit_program "$work/report1"

# A contour of straight sides drawn with one pen stands as one poly-curve, as the three drawn
# rectangles do.
paths=$(( $(count_in_report '^other CPath' "$work/report1") + $(count_in_report '^polycurve ' "$work/report1") - 3 ))
[ "$paths" -eq 9 ] ||
  fail "expected three contours in each of the two inside regions and three outside as outlines, found $paths ($work/report1)"

start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
shot reopened
exit_program "$work/report2"
diff <(grep -v '^$' "$work/report1") <(grep -v '^$' "$work/report2") >&2 ||
  fail "the reopened drawing differs from the saved one"
