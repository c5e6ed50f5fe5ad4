#!/usr/bin/env bash
# The tool boxes that follow the drawing, in the real program on a virtual X display, driven like
# a user: a rectangle selected with its frame brings the Edit Mode box, which stays through Start
# Edit and goes when nothing is selected; Setup > Customise > Toolbox with the Edit Mode box Off
# keeps it away from the same selection, and On brings it back. A compound path being drawn brings
# the Path Segment box, which goes with Escape. Pictures of each step are kept beside $2. Skips
# (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The boxes in the frame's order: Draw/Edit, Drawing Aids, Edit Mode, Path Segment, PCB Layers,
# character design, print-and-cut layers. $1 is the box's place (1 to 7), $2 whether it is to be
# on the screen (1) or not (0), $3 the failure.
expect_box() {
  local line
  line=$(ask_state | grep -m 1 '^boxes ') || fail "the program did not tell its tool boxes"
  [ "$(cut -d' ' -f$(($1 + 1)) <<<"$line")" = "$2" ] || fail "$3 ($line)"
}

# Setup > Customise > Toolbox; the Edit Mode box's On or Off ($1) is clicked at its place in the
# dialog ($2, $3 from the dialog's top left corner), then OK.
toolbox_setup() {
  local dialog
  key alt+s
  key t
  key t
  dialog=$(wait_window '^Toolbox Setup$' 50 0.1) || fail "Setup > Customise > Toolbox did not open"
  wait_active 'Toolbox Setup'
  eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D/')"
  xdotool mousemove $((DX + $2)) $((DY + $3)) click 1
  settle
  shot "toolbox-$1"
  xdotool key Return
  settle
  for _ in $(seq 1 30); do xdotool search --name '^Toolbox Setup$' >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "Toolbox Setup did not close"
}
# The Edit Mode group's On and Off in Toolbox Setup, from the dialog's top left corner.
edit_mode_on_x=31 edit_mode_off_x=117 edit_mode_y=196

expect_box 3 0 "the Edit Mode box showed before anything was selected"

# Draw > Drawing Tools > Rectangle, two corners; F9 and a click on its side select it.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove $((X + 164)) $((Y + 8)); click_here 1
xdotool key t
settle
xdotool key e
settle
click_at 300 300
click_at 600 500
key F9
click_at 450 500
expect_box 3 1 "the selection's frame brought no Edit Mode box"
shot selected

# Edit > Start Edit: the nodes are edited with the box still there.
key alt+e
key Up Up Return
expect_box 3 1 "the Edit Mode box went with Start Edit"
shot editing

# A click on nothing ends the edit and the selection, and the box goes.
click_at 800 150
expect_box 3 0 "the Edit Mode box stayed without a selection"

# Edit Mode Off: the selected rectangle's frame comes without the box; On brings it back.
toolbox_setup off "$edit_mode_off_x" "$edit_mode_y"
click_at 450 500
expect_box 3 0 "the Edit Mode box showed although Toolbox Setup turned it off"
shot off-selected
toolbox_setup on "$edit_mode_on_x" "$edit_mode_y"
expect_box 3 1 "Toolbox Setup's Edit Mode On did not bring the box back to the selection"
shot on-selected
click_at 800 150
expect_box 3 0 "the Edit Mode box stayed after the selection was let go"

# Draw > Drawing Tools > Compound Path: once the path is begun the Path Segment box offers the
# segment kinds; Escape ends the path and the box goes.
expect_box 4 0 "the Path Segment box showed before a path tool ran"
key alt+d
key t
key d
click_at 250 200
click_at 400 200
expect_box 4 1 "drawing a compound path brought no Path Segment box"
shot path
key Escape
key Escape
expect_box 4 0 "the Path Segment box stayed after the path tool ended"
import -window root "$out"
exit_program "$work/report" n
echo "the Edit Mode and Path Segment boxes came and went with the drawing; pictures beside $out"
