#!/usr/bin/env bash
# Setup > Set As Default in the real program, then two starts: the first reads the default setup
# it wrote and opens as usual, its new drawing on the grid that was set before; after the file is damaged the next start says once that it could
# not be read, sets it aside and opens on the factory settings, and the start after that opens
# without a word. Saves a picture of each start. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# A message shown while the frame is made holds the frame back: a start that reaches the frame
# with a drawing showed none (start_program waits for it), and one that reported the damaged
# file once reaches it after one answer.
start_program "$work/report1"
# Setup > Drawing > Grid and Step: a grid of 5 (inches in this edition) each way.
key alt+s d g
grid=$(wait_window '^Grid and Step Settings$' 30) || fail "Setup > Drawing > Grid and Step showed no dialog"
xdotool windowfocus --sync "$grid" 2>/dev/null || true
wait_active 'Grid and Step Settings'
xdotool key ctrl+a
xdotool type --delay 20 5
xdotool key Tab ctrl+a
xdotool type --delay 20 5
xdotool key Return
settle
key alt+s
xdotool key u
dialog=$(wait_window '^Set As Default$' 30) || fail "Setup > Set As Default showed no dialog"
shot dialog
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Return
settle
exit_program "$work/report1" n
# The file itself, not the temporary one it was written through.
setup=$(find "$work" -name 'Default.*' -type f ! -name 'Default.*.*' | head -n 1)
[ -n "$setup" ] || fail "Set As Default wrote no default setup file"

# The written setup reads back: the frame opens with a drawing and no message, and the new
# drawing takes the default setup's grid.
start_program "$work/report2"
shot read
# Setup > Load Setup of that file says nothing of the optional miller package that is not there.
key alt+s
key s
wait_window '^Load Setup$' 30 >/dev/null || fail "Setup > Load Setup showed no file dialog"
type_file_name "$setup" "the default setup is gone"
ask_state >"$work/loaded"
grep -qx 'modal ' "$work/loaded" || fail "Load Setup said something: $(grep '^modal' "$work/loaded")"
shot loaded
exit_program "$work/report2" n
grep -q '^grid 127.0000 127.0000 ' "$work/report2" || fail "the next start's drawing did not take the default setup's grid"

# Cut short inside its records: reported once, set aside, factory settings.
truncate -s 30 "$setup"
state_file=$work/report3.state
HOME=$work XDG_CONFIG_HOME=$work OSTRELA_TEST_REPORT=$work/report3 QT_QPA_PLATFORM=xcb \
  "$program" >>"$work/program.log" 2>&1 &
app=$!
box=""
for _ in $(seq 1 100); do
  box=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "a damaged default setup was not reported"
settle
shot damaged
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
window=$(wait_window "^($edition_title) - " 75 0.2) ||
  fail "the program did not open after one answer to the damaged setup's message"
wait_frame_settled
[ -f "$setup" ] && fail "the damaged default setup was not set aside"
[ -f "$setup.unreadable" ] || fail "the damaged default setup was not kept beside under a new name"
shot factory
exit_program "$work/report3"

start_program "$work/report4"
exit_program "$work/report4"
echo "a default setup written by Set As Default reads back; a damaged one is reported once and set aside"
