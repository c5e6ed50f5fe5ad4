#!/usr/bin/env bash
# The Window menu in the real program on a virtual display, as a user meets it: a drawing opened
# from the command line and a new one beside it; Window > Tile lays them out one above the other,
# Window > Cascade overlaps them, the list at the foot of the menu switches to the drawing chosen,
# and Ctrl+F6 and Ctrl+Tab move to the next. The frame's title names the drawing in front.
# Pictures beside $out. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

opened=$(basename "$drawing")
start_program "$work/report" "$drawing"
eval "$(xdotool getwindowgeometry --shell "$window")"
title() { xdotool getwindowname "$window"; }
expect_front() {
  for _ in $(seq 1 $((30 * patience))); do
    [[ "$(title)" == *"$1"* ]] && return 0
    sleep 0.1
  done
  fail "$2: the title is \"$(title)\", not one naming $1"
}
expect_front "$opened" "the drawing from the command line"

# A second drawing: File > New.
key ctrl+n
for _ in $(seq 1 $((30 * patience))); do
  [[ "$(title)" != *"$opened"* ]] && break
  sleep 0.1
done
[[ "$(title)" != *"$opened"* ]] || fail "File > New left the opened drawing in front"
second=$(title)
second=${second#*- }
second=${second#[}
second=${second%]}

# Window > Tile: both drawings whole, one above the other.
key alt+w
xdotool key t
settle
shot tile
# Window > Cascade: the drawings overlap, each title bar showing.
key alt+w
xdotool key c
settle
shot cascade

# The list at the foot of the Window menu: the first entry is the opened drawing.
key alt+w
shot list
xdotool key 1
expect_front "$opened" "choosing the first drawing in the Window menu"
shot first

# Ctrl+F6 and Ctrl+Tab move to the next drawing and round again.
key ctrl+F6
expect_front "$second" "Ctrl+F6"
key ctrl+Tab
expect_front "$opened" "Ctrl+Tab"
import -window root "$out"

# One title form, whatever came before: tiled again, the opened drawing (in front, unchanged)
# closed with File > Close and the other maximised by a double click on its title bar, the frame
# names the drawing once, in brackets.
key alt+w
xdotool key t
settle
key alt+f
xdotool key c
for _ in $(seq 1 $((30 * patience))); do
  [[ "$(title)" != *"$opened"* ]] && break
  sleep 0.1
done
[[ "$(title)" != *"$opened"* ]] || fail "File > Close left the opened drawing in front: \"$(title)\""
read -r vl vt vr _ < <(ask_state | sed -n 's/^view //p')
xdotool mousemove $(((vl + vr) / 2)) $((vt - 10))
settle
xdotool click --repeat 2 --delay 80 1
settle
wanted="$edition - [$second]"
for _ in $(seq 1 $((30 * patience))); do
  [ "$(title)" = "$wanted" ] && break
  sleep 0.1
done
shot maximised
[ "$(title)" = "$wanted" ] || fail "tiled, one closed and the other maximised, the title is \"$(title)\", not \"$wanted\""

exit_program "$work/report" n
echo "two drawings tiled, cascaded and switched through the Window menu and its keys, one title form after tiling, closing and maximising; pictures beside $out"
