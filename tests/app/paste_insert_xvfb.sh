#!/usr/bin/env bash
# Brings shapes into a drawing in the real program on a virtual X display: two lines are drawn
# and copied in one running program and pasted in a second, where they arrive selected in the
# middle of the view as one undoable step; then File > Add merges the first program's saved
# drawing where it was drawn, and File > Load Component brings it in as one group. The
# outside board program's clipboard text, put on the clipboard by the test, pastes as pads.
# Skips (77) when the virtual display tools or xclip are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v xclip >/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

key() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key "$@"; settle; }
menu_file() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key "$1"
}
# Starts another running program beside the first and takes its frame, not the first one's.
start_second() {
  start_program "$1"
  local w
  for _ in $(seq 1 50); do
    for w in $(xdotool search --name "^($edition_title) - " 2>/dev/null); do
      [ "$w" != "$first_window" ] && { window=$w; wait_frame_settled; return 0; }
    done
    sleep 0.2
  done
  fail "the second program's window did not appear"
}
open_with_dialog() {
  local title=$1 path=$2
  wait_window "^$title\$" 50 0.1 >/dev/null || fail "no $title dialog appeared"
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$path"
  xdotool key Return
  settle
}

# The first program: two lines, saved as a drawing and as a component, then copied.
drawing=$work/lines.osd
component=$work/lines.osl
start_program "$work/report-first"
first_app=$app first_window=$window
draw_connected_lines
save_drawing_as "$drawing"
save_drawing_as "$component"
key ctrl+a
key ctrl+c
import -window root "${out%.png}-copied.png"

# The second program pastes what the first copied; the first stays running meanwhile.
app="" window=""
start_second "$work/report-paste"
key ctrl+v
settle
import -window root "${out%.png}-pasted.png"
# The pasted lines stay selected under the selection tool, with its prompt and help (not
# "SELECT A TOOL" beside the handles).
ask_state >"$work/pasted"
grep -qx 'selected 2' "$work/pasted" && grep -qx 'tool 33160' "$work/pasted" &&
  grep -qx 'prompt Select object(s)/transform/edit' "$work/pasted" && grep -qx 'help 33160' "$work/pasted" ||
  fail "after the paste: $(grep -E '^(tool|prompt|help|selected) ' "$work/pasted" | tr '\n' ' ')"
key ctrl+z
settle
exit_program "$work/report-paste" n
grep -qx 'shapes 0' "$work/report-paste" || fail "undo did not take the whole paste back"

start_second "$work/report-insert"
key ctrl+v
import -window root "$out"
menu_file d
open_with_dialog 'Add File' "$drawing"
import -window root "${out%.png}-added.png"
menu_file l
open_with_dialog 'Load Component' "$component"
import -window root "${out%.png}-component.png"
exit_program "$work/report-insert" n
# Paste and Add bring two lines each, the component one group; the component stays selected.
[ "$(grep -c '^line ' "$work/report-insert")" = 4 ] || fail "paste and add did not bring four lines"
grep -q '^other CGroup' "$work/report-insert" || fail "the component did not arrive as a group"
grep -qx 'shapes 5' "$work/report-insert" || fail "the drawing does not hold the five inserted shapes"
grep -qx 'selected 1' "$work/report-insert" || fail "the component is not selected"

# The outside board program's text on the clipboard pastes as two pads.
window=$first_window app=$first_app
exit_program "$work/report-first" n
start_program "$work/report-board"
python3 - "$work/board.txt" <<'EOF'
import sys
text = ("objectdocument\r\nobjectpad\r\nleft=1000\r\ntop=1000\r\nwidth=200\r\nheight=200\r\nend\r\n"
        "objectpad\r\nleft=2000\r\ntop=1000\r\nwidth=200\r\nheight=100\r\npad.type=1\r\nend\r\nend\r\n")
open(sys.argv[1], "wb").write(text.encode() + b"\0")
EOF
# The format is offered under the name the program registers it by.
xclip -selection clipboard -t 'application/x-qt-windows-mime;value="PCB Wizard.Data.CAD/CAM"' -i "$work/board.txt"
settle
key ctrl+v
import -window root "${out%.png}-board.png"
exit_program "$work/report-board" n
[ "$(grep -c '^other CPad' "$work/report-board")" = 2 ] || fail "the board program's text did not paste as two pads"
grep -qx 'selected 2' "$work/report-board" || fail "the pasted pads are not selected"
echo "pasted, added and loaded; pictures ${out%.png}-pasted.png $out ${out%.png}-added.png ${out%.png}-component.png ${out%.png}-board.png"
