#!/usr/bin/env bash
# File dialogs of the real program on a virtual X display start in a folder of the user's: the
# first one in the home folder (the program runs from the build folder, which it must not show),
# a dialog whose own folder does not exist in the folder last used, and after a new start in the
# folder of the drawing last opened. Skips (77) when the display tools are missing.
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
imported=$(dialog_folder i 'Import File' import)
[ "$imported" = "$drawings" ] || fail "Import File started in $imported, not where the drawing was just saved"
exit_program "$work/report1"

# A new start: the dialogs begin beside the drawing last saved, the first of the recent files.
start_program "$work/report2"
again=$(dialog_folder o Open reopened)
[ "$again" = "$drawings" ] || fail "after a new start Open started in $again, not beside the recent drawing"
import -window root "$out"
exit_program "$work/report2"
echo "file dialogs start in the home folder, the folder last used and the recent drawing's; pictures beside $out"
