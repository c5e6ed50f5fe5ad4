#!/usr/bin/env bash
# After a message of an output command the keyboard reaches the drawing again, as a user expects:
# File > Make PCB (Ctrl+M) on an empty board, Output, the "nothing to make" message closed with
# Return; then, without a click, Ctrl+N opens a second drawing and Ctrl+M opens the Make PCB
# dialog again. Saves pictures of the message and of the frame after the keys. Skips (77) when the
# virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

start_program "$work/report"
first=$(xdotool getwindowname "$window")

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+m
wait_window '^Make PCB$' >/dev/null || fail "Ctrl+M showed no Make PCB dialog"
wait_modal_keys "the Make PCB dialog did not take the keys" >/dev/null
# The edition's board plotter, writing to a file: the device box finds it as it is typed;
# "Output to file" is ticked after it, and the arrow moves on to "Component side only".
xdotool key alt+Down
settle
xdotool type --delay 30 "Roland DXY-880"
settle
xdotool key Return
settle
xdotool key Tab Tab Tab space
settle
xdotool key Tab Down space
settle
xdotool key Return
note=$(wait_window '^Cannot proceed$' 100) || fail "an empty board reported nothing"
xdotool windowfocus --sync "$note" 2>/dev/null || true
wait_modal_keys "the message did not take the keys" >/dev/null
import -window root "${out%.png}-message.png"
xdotool key Return
settle
wait_active "($edition_title) - .*"

# No click: the keys go where the user left them, to the drawing's frame.
xdotool key ctrl+n
opened=""
for _ in $(seq 1 50); do
  now=$(xdotool getwindowname "$window")
  [ "$now" != "$first" ] && { opened=$now; break; }
  sleep 0.1
done
[ -n "$opened" ] || fail "Ctrl+N after the message opened no drawing (the title stayed \"$first\")"
settle
xdotool key ctrl+m
wait_window '^Make PCB$' 30 >/dev/null || fail "Ctrl+M after the message and Ctrl+N showed no Make PCB dialog"
wait_modal_keys "the second Make PCB dialog did not take the keys" >/dev/null
import -window root "$out"
xdotool key Escape
settle
exit_program "$work/report" n
echo "after the message Ctrl+N opened \"$opened\" and Ctrl+M the Make PCB dialog; pictures beside $out"
