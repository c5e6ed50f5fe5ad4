#!/usr/bin/env bash
# Setup > CNC Devices... in the real program on a virtual X display: removes the current
# device, installs it again from the catalogue, changes its pen through Tools..., checks the
# change by opening the set-up once more, shows the model's description, creates a user device
# from it under a new name and deletes that again, and closes the list with OK; then sets the
# workpiece size through Setup > Workpiece.... A picture of every dialog on the way is kept
# beside the first one. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
edition_title='Sarvela|Plenara|Tornela|Minsela|Vinara|Embrosa|Qen|Tracora|Tracora Design|Tracora Make'
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

shot() { import -window root "${out%.png}-$1.png"; }
# The first window other than the device list whose name matches the pattern.
wait_dialog() {
  local pattern=$1 found=""
  for _ in $(seq 1 50); do
    found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | grep -v -x "${devices:-none}" | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
setup_pattern='^PCB (Plot|Engrave) Setup$| setup$'
# Tools... of the selected device.
open_setup() {
  xdotool key "$@" space
  setup=$(wait_dialog "$setup_pattern") || fail "Tools... showed no set-up dialog"
  settle
  xdotool windowfocus --sync "$setup" 2>/dev/null || true
}

cp "$drawing" "$work/drawing.osd"
start_program "$work/report" "$work/drawing.osd"

# Setup > CNC Devices...
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+s
settle
xdotool key e
settle
devices=$(wait_window '^CNC Devices Setup$') || fail "Setup > CNC Devices... showed no device list"
settle
shot list

# The list has the focus on the current device; Tools..., Properties..., Create New... and
# Remove... follow it.
xdotool key Tab Tab Tab Tab space
wait_dialog '^Remove CNC Device$|^Delete User Device$' >/dev/null || fail "Remove... asked nothing"
settle
shot remove
xdotool key Return
settle
shot removed

# Re-install... (after Remove...): the catalogue opens on the model just removed.
xdotool key Tab space
wait_dialog '^Install CNC Device$' >/dev/null || fail "Re-install... showed no install dialog"
settle
shot install
xdotool key Return
settle
wait_dialog 'already exists' >/dev/null 2>&1 && fail "installing the removed model asked to overwrite"
shot installed

# Tools... (four steps back from Re-install...): the output mode goes from the cutter to the pen
# and the pen's diameter becomes 0.7 mm, clicked as a user would: the Pen radio at the right of
# the mode group, then the first field of the pen's properties below it.
open_setup shift+Tab shift+Tab shift+Tab shift+Tab
setup_name=$(xdotool getwindowname "$setup")
shot setup
eval "$(xdotool getwindowgeometry --shell "$setup")"
xdotool mousemove $((X + 341)) $((Y + 49)); click_here 1
eval "$(xdotool getwindowgeometry --shell "$setup")"
xdotool mousemove $((X + 257)) $((Y + 117)) click --repeat 3 --delay 80 1
settle
xdotool type --delay 50 "0.7"
settle
shot setup-edited
xdotool key Return
settle
xdotool search --name "$setup_pattern" 2>/dev/null | grep -q -x "$setup" && fail "the set-up did not take the pen"

# The set-up keeps the pen: it opens with it again.
open_setup
shot setup-again
xdotool key Escape
settle

# Properties... (next to Tools...): a catalogue model's description is only shown.
xdotool key Tab space
described=$(wait_dialog '^CNC Device Spec[a-z]*s$') || fail "Properties... showed no device description"
settle
shot device-model
xdotool key Escape
settle

# Create New...: a user device from the model, under a name of its own.
xdotool key Tab space
described=$(wait_dialog '^CNC Device Spec[a-z]*s$') || fail "Create New... showed no device description"
settle
xdotool windowfocus --sync "$described" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 50 "Workshop Plotter"
settle
shot device-new
# Advanced...: the language set-up of the new device, at the foot of the Language group on the
# first page.
eval "$(xdotool getwindowgeometry --shell "$described")"
xdotool mousemove $((X + WIDTH - 220)) $((Y + 185)); click_here 1
language=$(wait_dialog '^CNC Device Language Setup$') || fail "Advanced... showed no language set-up"
settle
shot device-language
xdotool key Escape
settle
xdotool windowfocus --sync "$described" 2>/dev/null || true
xdotool key Return
settle
xdotool search --name '^CNC Device Spec[a-z]*s$' 2>/dev/null | grep -q -x "$described" && fail "the description did not take the new device"
shot created

# Delete... (Remove... of a user device, right of Create New...) asks to delete the new device.
eval "$(xdotool getwindowgeometry --shell "$devices")"
xdotool mousemove $((X + 312)) $((Y + 249)); click_here 1
wait_dialog '^Delete User Device$' >/dev/null || fail "the new device is not a user device to delete"
settle
shot delete
xdotool key Return
settle
shot deleted

xdotool key Return
settle
wait_window '^CNC Devices Setup$' 5 0.1 >/dev/null && fail "OK left the device list open"
# The device lays out a sheet other than the drawing's: the question whether the drawing takes it
# is answered No, and the drawing keeps its own.
if question=$(wait_window '^Question$' 20 0.1); then
  xdotool windowfocus --sync "$question" 2>/dev/null || true
  settle
  xdotool key n
  settle
fi
cp "${out%.png}-list.png" "$out"

# Setup > Workpiece...: the material's size, where the edition offers the command.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+s
settle
xdotool key w
settle
workpiece="not offered"
if piece=$(wait_window '^Workpiece Dimensions$' 5 0.1); then
  settle
  xdotool windowfocus --sync "$piece" 2>/dev/null || true
  xdotool key ctrl+a
  xdotool type --delay 50 "250"
  shot workpiece
  xdotool key Return
  settle
  wait_window '^Workpiece Dimensions$' 2 0.1 >/dev/null && fail "Workpiece Dimensions did not take 250 mm"
  workpiece="set to 250 mm"
else
  xdotool key Escape Escape
fi
exit_program "$work/report" n
echo "device removed, installed again and its pen set in $setup_name; a user device created and deleted; workpiece $workpiece; pictures ${out%.png}-*.png"
