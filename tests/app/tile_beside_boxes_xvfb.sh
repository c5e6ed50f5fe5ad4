#!/usr/bin/env bash
# Two drawings, one opened ($4) and a new one, tiled and then cascaded through the Window menu on
# a screen of the size given ($3, WIDTHxHEIGHT): no tool box of the program stands over the title
# bar of a drawing they laid out, where the window's buttons are. Pictures beside $out.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
xvfb_screen=$3x24
drawing=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The title bar of a drawing window lies just above its view: this many pixels of it are checked.
caption=20

# The active drawing's title bar is clear of every window of the program on the screen; $1 names
# the arrangement in the failure.
expect_caption_clear() {
  local vl vt vr id bx by bw bh
  read -r vl vt vr _ < <(ask_state | sed -n 's/^view //p')
  [ -n "$vr" ] || fail "$1: the program named no view"
  while read -r id bx by bw bh; do
    [ "$id" = "$window" ] && continue
    if [ "$bx" -lt "$vr" ] && [ $((bx + bw)) -gt "$vl" ] && [ "$by" -lt "$vt" ] && [ $((by + bh)) -gt $((vt - caption)) ]; then
      fail "$1: the window $id at $bx,$by ${bw}x$bh stands over the title bar of the drawing at $vl..$vr above $vt"
    fi
  done < <(popups)
}

start_program "$work/report" "$drawing"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The tool boxes the frame shows on a new drawing, the Draw/Edit and Drawing Aids boxes among them.
[ "$(popups | wc -l)" -ge 2 ] || fail "the frame shows fewer than two tool boxes: $(popups)"
key ctrl+n
settle

key alt+w
xdotool key t
settle
shot tile
expect_caption_clear "tiled, the second drawing"
key ctrl+F6
expect_caption_clear "tiled, the first drawing"

key alt+w
xdotool key c
settle
shot cascade
expect_caption_clear "cascaded, the drawing in front"

exit_program "$work/report" n
echo "tiled and cascaded drawings keep their title bars clear of the tool boxes on $3; pictures beside $out"
