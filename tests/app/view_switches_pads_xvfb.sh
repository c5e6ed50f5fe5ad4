#!/usr/bin/env bash
# The View menu's grid switch and PCB > User-defined Pads... in the real program on a virtual X
# display: the grid goes off and comes back, and a pad size added in Pre-Defined Pads is kept by
# the drawing and offered by the round pad tool's settings. Saves a picture at each step.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"


# Dark grid marks on the empty page, counted inside its edges.
grid_dots() {
  convert "$1" -crop 640x460+180+170 +repage -fx 'r < 0.3 ? 1 : 0' -format '%[fx:round(mean*294400)]' info:
}

view_menu_grid() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+v
  settle
  xdotool key g
  settle
}

# The report lists the drawing's pad sizes too.
export OSTRELA_TEST_REPORT_PADS=1
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

shot grid-on
on=$(grid_dots "${out%.png}-grid-on.png")
view_menu_grid
shot grid-off
off=$(grid_dots "${out%.png}-grid-off.png")
view_menu_grid
shot grid-again
again=$(grid_dots "${out%.png}-grid-again.png")
[ "$on" -gt 20 ] || fail "no grid on the new drawing ($on)"
[ "$off" -lt $((on / 4)) ] || fail "View > Grid left the grid on screen ($on then $off)"
[ "$again" -gt $((on / 2)) ] || fail "View > Grid did not bring the grid back ($again)"

# PCB > User-defined Pads...: Add New... (the third stop after the type list), a circular size
# named Test of 2.5 mm with a 0.9 mm hole.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+p
settle
xdotool key u
sizes=$(wait_window '^Pre-Defined Pads$') || fail "User-defined Pads... opened no Pre-Defined Pads dialog"
settle
shot sizes
xdotool windowfocus --sync "$sizes" 2>/dev/null || true
xdotool key Tab Tab Tab space
new=$(wait_window '^New Circular pad$') || fail "Add New... opened no New Circular pad dialog"
settle
xdotool windowfocus --sync "$new" 2>/dev/null || true
xdotool type --delay 30 "Test"
xdotool key Tab
xdotool type --delay 30 "2.5mm"
xdotool key Tab
xdotool type --delay 30 "0.9mm"
shot new-pad
xdotool key Return
settle
shot sizes-added
xdotool windowfocus --sync "$sizes" 2>/dev/null || true
xdotool key Return
settle

# The round pad tool's settings (a double click on its button) list the new size last.
xdotool mousemove $((X + 16)) $((Y + 164)) click --repeat 2 --delay 80 1
tool=$(wait_window '^Pad Size$') || fail "the round pad tool showed no settings"
settle
xdotool windowfocus --sync "$tool" 2>/dev/null || true
xdotool key alt+Down
settle
shot pad-tool
xdotool key Escape
settle
xdotool key Escape
settle
import -window root "$out"
exit_program "$work/report" n

grep -q '^paddefinition 0 Test 2.5000 2.5000 0.9000$' "$work/report" ||
  fail "the drawing does not keep the new pad size: $(grep paddefinition "$work/report" | tr '\n' ';')"
echo "grid switched off and on; pad size Test added; pictures ${out%.png}-*.png"
