#!/usr/bin/env bash
# What the user sees while working a tool, in the real program on a virtual display:
# Escape in the middle of a line ends the tool, so the next clicks draw nothing; the transform
# frame's drags show the frame's outline following the pointer; the pointer over a button shows
# its prompt and tip; a layer made in the Layers dialog is current and takes the next line.
# Saves a picture of each step beside the given one. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_LAYERS=1
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Escape after the first point of a line: the rubber line goes and the tool ends.
pick_connected_lines_tool
eval "$(xdotool getwindowgeometry --shell "$window")"
click_at 300 250
at 500 450
shot line-started
key Escape
shot escaped
click_at 500 450
click_at 700 250
click_at 600 550 3
shot after-escape

# The transform frame's drags follow the pointer: two lines, boxed, then the inside dragged
# with the button held (the frame's outline goes along), and the rotation handle turned.
draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool key F9
settle
at 250 200; xdotool mousedown 1; settle; at 500 350; at 750 500; xdotool mouseup 1; settle
shot framed
at 450 300; xdotool mousedown 1; settle; at 470 320; at 500 350
shot moving
xdotool mouseup 1
settle
# The outline stays with the pointer after the release; the next click places the lines.
at 500 350
shot released
click_at 500 350
shot moved
# A click off the shapes empties the selection; Escape ends the tool.
click_at 600 600
key Escape

# Hover help: the pointer over a tool-bar button (Save) shows its prompt on the help bar and its
# tool tip beside it; over a tool-box button, the tool's prompt.
at 110 38
at 118 38
shot hover-toolbar
read -r _ bx by _ _ < <(popups | awk '$2 < 20' | sort -k5 -n -r | head -n 1) || fail "no Draw/Edit tool box"
xdotool mousemove $((bx + 14)) $((by + 9 + 13))
settle
shot hover-toolbox

# Setup > Layers: a new layer becomes current and takes the next line.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+s
settle
xdotool key l
layers=$(wait_window '^Layers$' 30) || fail "Setup > Layers showed no dialog"
settle
xdotool key alt+n
wait_window '^New Layer$' 30 >/dev/null || fail "New... showed no New Layer dialog"
settle
xdotool type --delay 20 "Wiring"
shot new-layer
xdotool key Return
settle
shot layers
# OK, at the dialog's lower right beside Cancel and Help.
eval "$(xdotool getwindowgeometry --shell "$layers" | sed 's/^/L/')"
xdotool mousemove $((LX + LWIDTH - 223)) $((LY + LHEIGHT - 22)); click_here 1
pick_connected_lines_tool
eval "$(xdotool getwindowgeometry --shell "$window")"
click_at 300 600
click_at 600 600
click_at 650 650 3
shot on-new-layer
import -window root "$out"

exit_program "$work/report" n
grep -qx 'shapes 3' "$work/report" || fail "clicks after Escape drew more: $(grep '^shapes' "$work/report")"
current=$(awk '/^currentlayer / {print $2}' "$work/report")
grep -q "^layer $current 1 1 Wiring$" "$work/report" || fail "the new layer is not the visible current layer"
[ "$(grep '^shapelayer ' "$work/report" | tail -n 1)" = "shapelayer $current" ] || fail "the line is not on the new layer"
echo "Escape ended the line tool, the frame's drags showed their outline; pictures beside $out"
