#!/usr/bin/env bash
# Prompts and the selection's frame after a cancelled dialog, Escape and a change of window, in
# the real program on a virtual X display, with two lines selected under Select Objects:
# - a cancelled File > Open gives the tool back its own prompt and help, not "Select file", and
#   the keys go to the drawing again;
# - Escape ends the tool and takes the frame's handles with it: "SELECT A TOOL" never stands
#   beside handles that no longer answer;
# - Escape also drops the selection, which nothing shows any more: Delete then deletes nothing;
# - F9 brings the tool back with its prompt and help, Ctrl+A the frame, and a drag of its centre square
#   moves the lines;
# - after a new drawing's window and back, the frame's drawing shows its own tool's prompt and
#   help again.
# Pictures of each step are kept beside $2. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

SELECT_PROMPT='Select object(s)/transform/edit'
HANDLE_FILL='#FFFF80'

# Fails unless the program's tool, prompt and help are $1, $2 and $3; $4 names the step.
expect_tool() {
  local answer
  answer=$(ask_state)
  grep -qx "tool $1" <<<"$answer" && grep -qxF "prompt $2" <<<"$answer" && grep -qx "help $3" <<<"$answer" ||
    fail "$4: $(grep -E '^(tool|prompt|help) ' <<<"$answer" | tr '\n' ' ')"
}

# The number of pixels of the handles' fill in the picture of step $1.
handle_pixels() {
  convert "${out%.png}-$1.png" -fill black +opaque "$HANDLE_FILL" -fill white -opaque "$HANDLE_FILL" \
    -colorspace Gray -format '%[fx:mean*w*h]' info: | cut -d. -f1
}

start_program "$work/report"
draw_connected_lines
key ctrl+a
expect_tool 33160 "$SELECT_PROMPT" 33160 "two lines selected"
shot selected
[ "$(handle_pixels selected)" -gt 0 ] || fail "the selected lines show no frame handles"

key ctrl+o
wait_window '^Open$' 50 >/dev/null || fail "File > Open showed no dialog"
wait_active Open
xdotool key Escape
settle
shot open-cancelled
expect_tool 33160 "$SELECT_PROMPT" 33160 "after a cancelled File > Open"
grep -qx 'keys view' <(ask_state) || fail "after a cancelled File > Open the keys do not go to the drawing"

xdotool key Escape
settle
shot escape
expect_tool 20066 "SELECT A TOOL" 20066 "after Escape"
[ "$(handle_pixels escape)" -eq 0 ] || fail "after Escape the frame's handles still show beside SELECT A TOOL"
# Nothing shows a selection any more, so there is none: Delete leaves both lines.
key Delete
[ "$(ask_state | grep -c '^line ')" -eq 2 ] || fail "Delete after Escape removed lines that showed no selection"

# F9: the select tool again, with nothing selected; Ctrl+A brings the frame, and its centre
# square (the frame's middle) dragged plainly moves the lines.
xdotool key F9
settle
expect_tool 33160 "Select object(s)" 33160 "after F9"
[ "$(handle_pixels escape)" -eq 0 ] || fail "F9 after Escape showed a frame around nothing selected"
key ctrl+a
shot f9
[ "$(handle_pixels f9)" -gt 0 ] || fail "Ctrl+A after F9 did not bring the frame's handles back"
before=$(grep '^line ' "$work/report.state" | head -n 1)
centre=$(find_blob "${out%.png}-f9.png" 500 345 'r == 255 && g == 255 && b == 128') ||
  fail "the frame's centre square is not where the frame's middle is"
read -r cx cy <<<"$centre"
at "$cx" "$cy"
xdotool mousedown 1
settle
at $((cx + 20)) $((cy + 20))
at $((cx + 40)) $((cy + 40))
xdotool mouseup 1
settle
click_here 1
shot moved
after=$(ask_state | grep '^line ' | head -n 1)
[ -n "$before" ] && [ "$before" != "$after" ] || fail "a drag of the centre square after F9 did not move the lines ($before)"

# A new drawing's window and back: the first drawing's tool speaks again.
key ctrl+n
expect_tool 20066 "SELECT A TOOL" 20066 "in the new drawing"
key ctrl+F6
shot back
expect_tool 33160 "$SELECT_PROMPT" 33160 "back in the first drawing"
[ "$(handle_pixels back)" -gt 0 ] || fail "back in the first drawing its frame's handles are gone"
import -window root "$out"
exit_program "$work/report" n
echo "prompts follow the tool after a cancelled dialog, Escape and a change of window; pictures beside $out"
