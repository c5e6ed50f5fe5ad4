#!/usr/bin/env bash
# The help bar follows the open menu in the real program on a virtual X display: File opened
# from the keyboard shows the highlighted item's prompt, a key moves to Open... and the pointer
# to Exit, each with its own prompt; the menu closed, the pointer back over the drawing brings
# the running tool's prompt again. Pictures beside $2. Skips (77) when the display tools are
# missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Over the drawing the help bar shows the running tool's prompt.
at 500 400
tool_help=$(ask_state | sed -n 's/^helptext //p')
[ -n "${tool_help// /}" ] || fail "over the drawing the help bar shows no prompt of the tool"
tool_pattern=$(sed 's/[][().*^$+?{}|\\]/\\&/g' <<<"$tool_help")

before=$(popups | cut -d' ' -f1)
key alt+f
expect_help 'Create a new drawing' "File opened from the keyboard, on New"
xdotool key Down
settle
expect_help 'Open an existing drawing' "a key down to Open..."
shot open

# The File popup is the window that came with the menu; Exit is its last item.
read -r _ px py pw ph < <(popups | grep -v -F -f <(printf '%s \n' $before) | sort -k5 -n -r | head -n 1) ||
  fail "File showed no popup"
xdotool mousemove $((px + pw / 2)) $((py + ph - 12))
settle
expect_help 'Close the program, asking to save changed drawings' "the pointer on Exit"
shot exit

xdotool key Escape
xdotool key Escape
settle
[ -z "$(popups | grep -v -F -f <(printf '%s \n' $before) || true)" ] || fail "Escape left the File popup open"
at 520 420
wait_state "^helptext ${tool_pattern}\$" "back over the drawing after the menu closed, the tool's prompt \"$tool_help\" is not back" >/dev/null
import -window root "$out"
exit_program "$work/report" n
echo "the help bar followed File > New, Open... and Exit, and the tool's prompt came back; pictures beside $out"
