#!/usr/bin/env bash
# A keyboard user's keys stay on the drawing, in the real program on a virtual X display, with
# two drawings tiled (one opened, $3, and a new one): after Escape an arrow key moves the pointer in the drawing; Tab out of the
# coordinate boxes gives the keys back to the active drawing (an arrow then moves the pointer
# and the other drawing stays behind); Return with the pointer over the other drawing's view
# brings that drawing forward. Pictures beside $out.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The active drawing's view on the screen: left top right bottom.
active_view() { ask_state | sed -n 's/^view //p'; }
pointer() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }
# The pointer moves when the key $1 is pressed; $2 names the step in the failure.
expect_key_moves_pointer() {
  local before after
  before=$(pointer)
  xdotool key "$1"
  settle
  after=$(pointer)
  [ "$before" != "$after" ] || fail "$2: $1 left the pointer at $before"
}

cp "$drawing" "$work/$(basename "$drawing")"
start_program "$work/report" "$work/$(basename "$drawing")"
key ctrl+n
key alt+w
xdotool key t
settle
second=$(active_view)
key ctrl+F6
first=$(active_view)
[ -n "$first" ] && [ "$first" != "$second" ] || fail "tiling showed no two views ($first, $second)"
key ctrl+F6
[ "$(active_view)" = "$second" ] || fail "Ctrl+F6 twice did not come back to the second drawing"
read -r l t r b <<<"$second"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
settle

# Escape: no tool, and the keys still move the pointer in the drawing.
xdotool key Escape
settle
wait_state '^keys view$' "after Escape the keys left the drawing" >/dev/null
expect_key_moves_pointer Right "after Escape"
expect_key_moves_pointer Down "after Escape"
[ "$(active_view)" = "$second" ] || fail "the arrows after Escape brought the other drawing forward"

# Tab out of the coordinate boxes: the keys go back to the active drawing.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 73)) $((Y + 74))
click_here 1
ask_state | grep -qx 'keys view' && fail "a click in the coordinate box left the keys on the drawing"
xdotool key Tab
settle
xdotool key Tab
settle
shot tab
wait_state '^keys view$' "Tab out of the coordinate boxes left the keys off the drawing" >/dev/null
[ "$(active_view)" = "$second" ] || fail "Tab out of the coordinate boxes went to the other drawing"
expect_key_moves_pointer Left "after Tab out of the coordinate boxes"

# Return over the other drawing's view brings it forward.
read -r l t r b <<<"$first"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
settle
xdotool key Return
settle
[ "$(active_view)" = "$first" ] || fail "Return over the other drawing did not bring it forward ($(active_view))"
shot return
import -window root "$out"

exit_program "$work/report" n
echo "keys stay on the drawing after Escape and Tab, and Return brings the drawing under the pointer forward; pictures beside $out"
