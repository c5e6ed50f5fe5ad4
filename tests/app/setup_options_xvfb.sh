#!/usr/bin/env bash
# The Setup menu's option dialogs in the real program on a virtual X display: Grid and Step
# takes a grid of 5 (inches in the board edition), Attach adds tangent points, Layout's board area
# is typed upright, and Cursor Setup, Marquee Box Setup and Redraw Settings are opened and closed (the
# board edition offers no drawing scale); a board print at three times the size asks to tile or
# fit first. The
# drawing is saved, the program left and started again with the file: the settings travel with
# the drawing. A picture of each dialog and of the frame is left beside $out.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# Opens a menu command with its keys and waits for the dialog of the caption; leaves its id in
# dialog and a picture of the screen named by $1.
open_dialog() {
  local name=$1 caption=$2
  shift 2
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  at 500 400
  local k
  for k in "$@"; do
    xdotool key "$k"
    settle
  done
  dialog=$(wait_window "^$caption\$" 50 0.1) || fail "$caption did not open"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  wait_active "$caption"
  shot "$name"
}
# Types into the field that has the keyboard.
type_value() {
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  settle
}
closed() {
  for _ in $(seq 1 30); do xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "$1 did not close"
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"
saved=$work/setup.osd

# Setup > Drawing > Grid and Step: the first field is the grid's X spacing.
open_dialog grid "Grid and Step Settings" alt+s d g
type_value 5
xdotool key Tab
type_value 5
xdotool key Return
closed "Grid and Step Settings"
shot grid-applied

# Setup > Drawing > Attach: the target is the last field; Tangent is clicked by its key.
open_dialog attach "Attach Settings" alt+s d a
xdotool key alt+t
settle
xdotool key Return
closed "Attach Settings"

# Setup > Customise > Cursor, looked at and left with Escape.
open_dialog cursor "Cursor Setup" alt+s t c
xdotool key Escape
closed "Cursor Setup"

# Setup > Drawing > Layout: the board area of 4 x 3 inches typed again as 3 x 4, upright.
open_dialog layout "Layout" alt+s d l
xdotool key alt+b
settle
xdotool key Tab
type_value 3
xdotool key Tab
type_value 4
shot layout-swapped
xdotool key Return
closed "Layout"
shot layout-applied

# Setup > Customise > Marquee Box and Redraw, looked at and left with Escape.
open_dialog marquee "Marquee Box Setup" alt+s t a
xdotool key Escape
closed "Marquee Box Setup"
open_dialog redraw "Redraw Settings" alt+s t r
xdotool key Escape
closed "Redraw Settings"

# File > Print PCB at three times the size: the board no longer goes on the paper, so the tile
# or fit choice comes before the print; it is looked at and the print left with Escape.
open_dialog pcbprint "PCB Print Options" alt+f b
# The scale field lies under the Centre box, at the left of the dialog.
xdotool mousemove --window "$dialog" 128 166 click --repeat 2 1
settle
type_value 300
shot pcbprint-scaled
xdotool key Return
closed "PCB Print Options"
dialog=$(wait_window "^Printer Tile/Fit Options\$" 50 0.1) || fail "the tile choice did not open"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
settle
shot printtiles
xdotool key Escape
closed "Printer Tile/Fit Options"

import -window root "$out"
save_drawing_as "$saved"
exit_program "$work/report1"
# The board edition measures in inches: 5 is 127 mm.
grep -q '^grid 127.0000 127.0000 ' "$work/report1" || fail "the grid did not become 5 inches"
grep -q ' attach 1 ' "$work/report1" || fail "attach to tangent points is not on"
awk '/^sheet / { exit !($3 < $4) }' "$work/report1" || fail "the sheet did not turn upright"

# Reopened: the settings came with the drawing.
start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
shot reopened
exit_program "$work/report2"
diff <(grep '^grid \|^sheet ' "$work/report1") <(grep '^grid \|^sheet ' "$work/report2") >&2 ||
  fail "the reopened drawing has other grid, scale or attach settings"
echo "grid, scale, attach and layout set, saved and reopened; pictures beside $out"
grep '^grid \|^sheet ' "$work/report2"
