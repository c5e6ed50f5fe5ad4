#!/usr/bin/env bash
# Exports a drawing as an Acorn Draw file and as a COMMS file in the real program on a virtual X
# display (File > Export File, the path typed into the file dialog), imports each back with
# File > Import File (its placing options taken as offered) and checks that the shapes arrive
# as one group each and show on the screen.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

menu_file() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key "$1"
}

start_program "$work/report"
draw_connected_lines
for ext in aff fx3; do
  file=$work/lines.$ext
  menu_file e
  wait_window '^Export File$|^Save As$|^Export$' 50 0.1 >/dev/null || fail "File > Export File showed no file dialog"
  type_file_name "$file" "no .$ext file was written"
done
[ "$(head -c 4 "$work/lines.aff")" = "Draw" ] || fail "the Acorn Draw file does not begin with Draw"
head -c 24 "$work/lines.fx3" | grep -q '^KV_DATA DRAWING COMMFILE' || fail "the COMMS file has not its header"
for ext in aff fx3; do
  menu_file i
  wait_window '^Import File$' 50 0.1 >/dev/null || fail "File > Import File showed no file dialog"
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/lines.$ext"
  xdotool key Return
  options=$(wait_window '^Import Setup$' 50 0.1) || fail "the import options did not appear for .$ext"
  settle
  xdotool windowfocus --sync "$options" 2>/dev/null || true
  xdotool key Return
  settle
done
import -window root "$out"
exit_program "$work/report" n
# The two drawn lines and one group from each file.
[ "$(grep -c '^other CGroup' "$work/report")" = 2 ] || fail "the imports did not give one group each"
grep -qx 'shapes 4' "$work/report" || fail "the drawing does not hold the lines and the two groups"
echo "Acorn Draw and COMMS exported and imported; picture $out"
