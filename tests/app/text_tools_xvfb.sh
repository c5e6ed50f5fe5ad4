#!/usr/bin/env bash
# Places a text in the real program on a virtual X display the way a user does: Draw > Text >
# Text, the start point typed into the top information area, the text typed into Text Entry on
# the Drawing layer, and through Settings... a larger height and, through Characters..., a slant
# for the last two characters only.
# A second text follows, which Edit > Undo takes away. The text is selected and edited again
# through Edit > Property..., which opens Text Entry on it: a "!" is added at its end. The
# drawing is saved with File > Save As,
# the program started again with the file, and the reopened text must be the same. Pictures of Text Entry, Text Settings and both drawings
# are kept beside the first picture. Skips (77) when the virtual display tools are missing.
#
# The positions below are those of the program's own menus and dialogs on a 1024x768 screen
# with the frame at the top left; a picture of the screen is kept when a step fails.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The text as the report gives it: kind, guide, style height, shadow, the characters' heights
# and the string.
check_text() {
  local report=$1 shadow=$2 line
  grep -qx 'shapes 1' "$report" || fail "the drawing does not hold one shape ($report)"
  line=$(grep '^text ' "$report") || fail "the drawing holds no text ($report)"
  read -r _ kind guide height sh h1 h2 h3 h4 h5 _ string <<<"$line"
  [ "$kind" = 0 ] && [ "$guide" = nopath ] || fail "the text is not a linear text: $line"
  [ "$string" = 'Hello!' ] || fail "the text is not 'Hello!': $line"
  [ "$sh" = "$shadow" ] || fail "the text's drop shadow is not $shadow: $line"
  # The style keeps its height; only the selected "lo" is 12.7 mm (0.5 in) high.
  awk -v l="$height $h1 $h2 $h3 $h4 $h5" 'BEGIN { split(l, v);
    exit !(v[1] == v[2] && v[2] == v[3] && v[3] == v[4] && v[5] == 12.70 && v[6] == 12.70 && v[1] < 12) }' ||
    fail "the characters do not have the heights they were given: $line"
}

menu() {   # clicks a menu title, then its items in turn (screen positions)
  while [ $# -ge 2 ]; do
    xdotool mousemove "$1" "$2"
    click_here 1
    shift 2
  done
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X" -le 2 ] && [ "$Y" -le 2 ] || fail "the frame is not at the top left of the screen"

# Draw > Text > Text, then the start point typed as coordinates (the new drawing is in inches).
menu 160 8 178 54 325 54
xdotool mousemove 75 72; click_here 1
xdotool type "0.5"
xdotool key Tab
xdotool type "1.5"
xdotool key Return
entry=$(wait_window '^Text Entry$' 30) || fail "locating the start showed no Text Entry"
eval "$(xdotool getwindowgeometry --shell "$entry")"
EX=$X EY=$Y EH=$HEIGHT

# The Drawing layer from the layer list, the text, and "lo" selected.
xdotool mousemove $((EX + 167)) $((EY + 153)); click_here 1
xdotool type "Drawing"
xdotool key Return
settle
xdotool mousemove $((EX + 150)) $((EY + 40)); click_here 1
xdotool type --delay 30 "Hello"
xdotool key shift+Left shift+Left
shot entry

# Settings...: a height of half an inch for the selection.
xdotool mousemove $((EX + 50)) $((EY + 122)); click_here 1
settings=$(wait_window '^Text Settings$' 30) || fail "Settings... showed no Text Settings"
settle
eval "$(xdotool getwindowgeometry --shell "$settings")"
SX=$X SY=$Y
xdotool mousemove $((SX + 210)) $((SY + 293)); click_here 1
xdotool key ctrl+a
xdotool type "0.5"
shot settings
# Characters...: Character Effects for the selection, a slant of 15 degrees typed into its
# second field.
xdotool mousemove $((SX + 105)) $((SY + 567)); click_here 1
effects=$(wait_window '^Character Effects$' 30) || fail "Characters... showed no Character Effects"
settle
xdotool key Tab ctrl+a
xdotool type "15"
shot effects
xdotool key Return
settle
xdotool search --name '^Character Effects$' >/dev/null 2>&1 && fail "Character Effects did not close on OK"
xdotool mousemove $((SX + 616)) $((SY + 633)); click_here 1
xdotool search --name '^Text Settings$' >/dev/null 2>&1 && fail "Text Settings did not close on OK"
xdotool mousemove $((EX + 174)) $((EY + EH - 23)); click_here 1
xdotool search --name '^Text Entry$' >/dev/null 2>&1 && fail "Text Entry did not close on OK"
shot placed

# The tool waits for the next text: a second one, which Edit > Undo takes away again.
xdotool mousemove 75 72; click_here 1
xdotool type "0.5"
xdotool key Tab
xdotool type "0.7"
xdotool key Return
entry=$(wait_window '^Text Entry$' 30) || fail "the text tool did not wait for a second text"
eval "$(xdotool getwindowgeometry --shell "$entry")"
EX=$X EY=$Y EH=$HEIGHT
xdotool mousemove $((EX + 150)) $((EY + 40)); click_here 1
xdotool type --delay 30 "Bye"
xdotool mousemove $((EX + 174)) $((EY + EH - 23)); click_here 1
shot second
xdotool mousemove 600 600
settle
click_here 3
menu 70 8 100 29
settle
import -window root "$out"

# Select Objects (F9), a click on the slanted "l", and Edit > Property...: Text Entry again.
xdotool key F9
settle
xdotool mousemove 344 362; click_here 1
xdotool key alt+e
settle
xdotool key Up Up Up Return
entry=$(wait_window '^Text Entry$' 30) || fail "Edit > Property... of the text showed no Text Entry"
eval "$(xdotool getwindowgeometry --shell "$entry")"
EX=$X EY=$Y EH=$HEIGHT
xdotool mousemove $((EX + 150)) $((EY + 40)); click_here 1
xdotool key ctrl+End
xdotool type "!"
shot edit
xdotool mousemove $((EX + 174)) $((EY + EH - 23)); click_here 1
xdotool search --name '^Text Entry$' >/dev/null 2>&1 && fail "Text Entry did not close on OK"
shot edited

# File > Save As.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove 500 600
xdotool key alt+f
settle
xdotool key a
wait_window '^Save As$' 50 >/dev/null || fail "File > Save As showed no save dialog"
saved=$work/hello.osb
type_file_name "$saved" "no drawing file was written"
exit_program "$work/report1"
check_text "$work/report1" 0

# Reopened from the command line: the same text.
start_program "$work/report2" "$saved"
settle
shot reopened
exit_program "$work/report2"
check_text "$work/report2" 0
echo "text placed with a per-character height, a second one undone, edited again, saved and reopened; pictures beside $out"
cat "$work/report2"
