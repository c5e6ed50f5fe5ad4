#!/usr/bin/env bash
# Escape stops an output job that waits on its machine, in the real program on a virtual X
# display: a board goes by Make PCB to a mill on the first serial port, whose far end (a
# pseudo-terminal put in the port's place, in a mount namespace of the program's own) takes
# nothing. While the job waits, Ctrl+M, Ctrl+A and Delete do nothing to the drawing; Escape then
# ends the job with "Output aborted by user!" within a second. Pictures beside $2. Skips (77)
# when the display tools are missing or the port cannot be stood in for (not root, no unshare).
set -euo pipefail
real=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && [ -e /dev/ttyS0 ] || exit 77
unshare -m true 2>/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

/usr/bin/python3 "$here/stalled_port.py" "$work/pty" &
holder=$!
trap 'kill "$holder" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 1 50); do [ -f "$work/pty" ] && break; sleep 0.1; done
[ -f "$work/pty" ] || fail "no pseudo-terminal for the stalled machine"
# COM1 is /dev/ttyS0: the program, and only the program, finds the stalled machine there.
cat >"$work/program" <<EOS
#!/bin/sh
exec unshare -m sh -c 'mount --bind "\$0" /dev/ttyS0 && exec "\$@"' "$(cat "$work/pty")" "$real" "\$@"
EOS
chmod +x "$work/program"
program=$work/program

cp "$drawing" "$work/board.osd"
start_program "$work/report" "$work/board.osd"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+m
wait_window '^Make PCB$' >/dev/null || fail "Ctrl+M showed no Make PCB dialog"
settle
# The edition's Conect mill is wired to COM1: the device box finds it as it is typed.
xdotool key alt+Down
settle
xdotool type --delay 30 "Conect mill CNC M-10"
settle
xdotool key Return
settle
shot dialog
xdotool key Return
# "Output solder side now?", in a box captioned with the program's name, once the paths are made.
question=$(wait_window "^$edition\$" 100) || fail "Output asked nothing about the solder side"
settle
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key y
wait_state '^prompt Outputting' "the job did not start writing to the port" >/dev/null
shapes=$(ask_state | grep '^shapes ')

# The job waits on the machine. Keys meant for the drawing reach neither it nor the menus.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+m ctrl+a Delete
# The program answers once it has handled the keys sent before the question.
state=$(ask_state)
shot waiting
grep -q '^busy 1' <<<"$state" || fail "the job ended before Escape"
grep -q '^prompt Outputting' <<<"$state" || fail "keys during the job changed the prompt: $(grep '^prompt' <<<"$state")"
[ "$(grep '^shapes ' <<<"$state")" = "$shapes" ] || fail "Ctrl+A, Delete acted on the drawing under the job"
[ -z "$(xdotool search --name '^Make PCB$' 2>/dev/null)" ] || fail "Ctrl+M opened a second Make PCB under the job"

xdotool key Escape
start=$(date +%s%N)
note=$(wait_window '^User Abort$' 50 0.02) || fail "Escape did not stop the job"
elapsed=$((($(date +%s%N) - start) / 1000000))
settle
shot aborted
# The job polls every few hundredths of a second; the rest of the bound is room for a loaded
# machine's window lookups.
[ "$elapsed" -lt $((2000 * patience)) ] || fail "the job took ${elapsed} ms to hear Escape"
xdotool windowfocus --sync "$note" 2>/dev/null || true
xdotool key Return
settle
import -window root "$out"
exit_program "$work/report" n
echo "Escape stopped the stalled job after ${elapsed} ms; pictures beside $out"
