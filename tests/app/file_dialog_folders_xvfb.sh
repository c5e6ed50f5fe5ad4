#!/usr/bin/env bash
# File dialogs of the real program on a virtual X display start in a folder of the user's: the
# first one in the home folder (the program runs from the build folder, which it must not show),
# a dialog whose own folder does not exist in the folder last used for its kind of file (else
# the drawings'), and after a new start in the folder of the drawing last opened. After a file
# dialog the keys go to the drawing without a click. Skips (77) when the display tools are
# missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# Opens a File menu command's dialog by its key, waits for the dialog of the title, and prints
# the folder it shows; Escape closes it.
dialog_folder() {
  local item=$1 title=$2 folder
  key alt+f
  xdotool key "$item"
  wait_window "^$title\$" 50 >/dev/null || fail "File > $title showed no dialog"
  wait_active "$title"
  folder=$(ask_state | sed -n 's/^filefolder //p')
  shot "$3"
  xdotool key Escape
  settle
  echo "$folder"
}

drawings=$work/drawings
mkdir -p "$drawings"
start_program "$work/report1"
first=$(dialog_folder o Open first-open)
[ "$first" = "$work" ] || fail "the first Open dialog started in $first, not in the home folder $work"

draw_connected_lines
save_drawing_as "$drawings/two.osd"
# The keys reach the drawing after the file dialog, without a click: F9 chooses Select Objects.
xdotool key F9
wait_state '^tool 33160$' "after Save As the keys did not reach the drawing" >/dev/null
grep -qx 'keys view' <(ask_state) || fail "after Save As the keys do not go to the drawing's view"
imported=$(dialog_folder i 'Import File' import)
[ "$imported" = "$drawings" ] || fail "Import File started in $imported, not where the drawing was just saved"

# Each kind of file keeps its own folder: a set-up saved in a folder of set-ups (Setup > Save
# Setup) and loaded from there leaves a new drawing's Save As beside the drawings, and Load
# Setup goes back to the set-ups.
setups=$work/setups
mkdir -p "$setups"
key alt+s
key v
options=$(wait_modal_keys "Setup > Save Setup showed no dialog")
xdotool key Return
settle
wait_state '^filefolder ' "Save Setup showed no file dialog after its options ($options)" >/dev/null
wait_modal_keys "the set-up's file dialog did not take the keys" >/dev/null
xdotool key ctrl+a
xdotool type --delay 20 "$setups/mine"
xdotool key Return
for _ in $(seq 1 50); do [ -n "$(ls -A "$setups")" ] && break; sleep 0.1; done
setup=$(find "$setups" -type f | head -n 1)
[ -n "$setup" ] || fail "Save Setup wrote no file into $setups"
settle
key alt+s
key s
wait_window '^Load Setup$' 30 >/dev/null || fail "Setup > Load Setup showed no file dialog"
type_file_name "$setup" "the saved set-up is gone"
key ctrl+n
wait_state '^keys view$' "the new drawing's view does not take the keys" >/dev/null
saving=$(dialog_folder a 'Save As' new-save-as)
[ "$saving" = "$drawings" ] || fail "a new drawing's Save As started in $saving after Load Setup, not beside the drawings"
key alt+s
key s
wait_window '^Load Setup$' 30 >/dev/null || fail "Setup > Load Setup showed no file dialog"
wait_active 'Load Setup'
loading=$(ask_state | sed -n 's/^filefolder //p')
xdotool key Escape
settle
[ "$loading" = "$setups" ] || fail "Load Setup started in $loading, not in the set-ups' folder"
exit_program "$work/report1" n

# A new start: the dialogs begin beside the drawing last saved, the first of the recent files.
start_program "$work/report2"
again=$(dialog_folder o Open reopened)
[ "$again" = "$drawings" ] || fail "after a new start Open started in $again, not beside the recent drawing"
import -window root "$out"
exit_program "$work/report2"
echo "file dialogs start in the home folder, the folder last used and the recent drawing's; pictures beside $out"
