#!/usr/bin/env bash
# The keyboard held down in the real program on a virtual X display, with the server's key
# repeat on: Return held past the repeat delay while the pointer moves drags the selected lines
# as one move, which one Undo takes back whole; Shift then 2 then an arrow moves the pointer a
# hundred steps, and a 2 let go before Shift (or pressed before it) leaves the arrows at one
# step; the top area's layer box shows the layer of a selection on one layer and nothing for
# one on two layers. Pictures beside $2. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_LAYERS=1
command -v xset >/dev/null || exit 77
# A short repeat delay: the keys below are held well past it.
xset r on
xset r rate 200 30

start_program "$work/report"
draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"
lines() { ask_state | grep '^line ' || true; }
# Keys to the drawing's view, which has them since the lines were drawn (focusing the frame
# would hand them to the frame itself).
k() { xdotool key "$@"; settle; }
pointer() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }

# ---- Return held as the left button --------------------------------------------------------
k Escape
k F9
# A box round both lines: the press in the view gives it the keys again.
box_select() { at 250 200; xdotool mousedown 1; settle; at 500 350; at 750 500; xdotool mouseup 1; settle; }
box_select
grep -qx 'selected 2' <(ask_state) || fail "a box round the lines did not select them"
grep -qx 'keys view' <(ask_state) || fail "the keys do not go to the drawing's view"
before=$(lines)
[ "$(wc -l <<<"$before")" -eq 2 ] || fail "the drawing does not hold the two lines"
shot return-before
# Return goes down on the first line, is held there past the first repeats, then held on while
# the pointer moves 50 pixels right and down, and let go: the selection's outline follows the
# pointer, and, as after every drag of the selection, the next click puts it down.
at 400 350
xdotool keydown Return
sleep 0.5
at 420 370
sleep 0.3
at 450 400
sleep 0.3
xdotool keyup Return
settle
shot return-held
k Return
at 900 650
shot return-moved
after=$(lines)
# Every end moved by the pointer's 50 pixels each way (the scale from the first line's 200
# pixels across).
paste <(sed 's/^line //' <<<"$before") <(sed 's/^line //' <<<"$after") | awk '
  NR == 1 { want = 50 * ($3 - $1) / 200 }
  { for (i = 1; i <= 4; i++) { d = $(i + 4) - $i; w = (i % 2) ? want : -want
                               if ((d - w) ^ 2 > (0.1 * want) ^ 2) exit 1 } }' ||
  fail "Return held while the pointer moved did not move the lines with it: before
$before
after
$after"
k ctrl+z
[ "$(lines)" = "$before" ] || fail "one Undo did not take the held Return's move back whole: $(lines)"

# ---- the digit keys scale the arrows by the key held, in either order ----------------------
# A click off the lines empties the selection and keeps the keys in the view.
click_at 300 400
grep -qx 'keys view' <(ask_state) || fail "the keys do not go to the drawing's view"
shot arrows
# The pointer's move in pixels for the keys given, each pressed and let go in its turn; xdotool
# keydown / keyup words hold and release, an arrow name is pressed once.
moved() {
  local x0 y0 x1 y1 k
  at 300 400
  read -r x0 y0 < <(pointer)
  for k in "$@"; do
    case $k in
      +*) xdotool keydown "${k#+}" ;;
      -*) xdotool keyup "${k#-}" ;;
      *) xdotool key "$k" ;;
    esac
    settle
  done
  read -r x1 y1 < <(pointer)
  echo $((x1 - x0))
}
one=$(moved Right)
ten=$(moved +shift Right -shift)
[ "$one" -ge 3 ] && awk -v a="$ten" -v b="$one" 'BEGIN { exit !((a - 10 * b) ^ 2 <= 25) }' ||
  fail "an arrow moved the pointer $one pixels and with Shift $ten, not ten times as far"
# A hundred steps leave the view: the pointer goes to its right edge, far beyond Shift's ten.
x=$(moved +shift +2 Right -2 -shift)
[ "$x" -ge $((3 * ten)) ] || fail "Shift then 2 then an arrow moved the pointer $x pixels, Shift alone $ten"
# 2 let go while Shift is still down, then ten plain arrows: ten steps, one Shift step.
plain=$(moved +shift +2 -2 -shift Right Right Right Right Right Right Right Right Right Right)
awk -v a="$plain" -v b="$ten" 'BEGIN { exit !((a - b) ^ 2 <= 9) }' ||
  fail "ten arrows after Shift+2 moved $plain pixels, not Shift's $ten"
# 2 pressed first and let go under Shift: the same.
plain=$(moved +2 +shift -2 -shift Right Right Right Right Right Right Right Right Right Right)
awk -v a="$plain" -v b="$ten" 'BEGIN { exit !((a - b) ^ 2 <= 9) }' ||
  fail "ten arrows after 2 let go under Shift moved $plain pixels, not Shift's $ten"

# ---- the layer box of a selection on one layer and on two ----------------------------------
k F9
click_at 400 350
grep -qx 'selected 1' <(ask_state) || fail "a click on the first line did not select it alone"
one=$(ask_state | sed -n 's/^layerbox //p')
[ -n "$one" ] || fail "a line on one layer shows no layer in the layer box"
shot one-layer
# The layer box, right of the change buttons, offers the layers the line may go to; the one
# above takes the line.
click_at 820 71
k Up
k Return
[ "$(ask_state | grep -c '^shapelayer ')" -eq 2 ] && [ "$(ask_state | grep '^shapelayer ' | sort -u | wc -l)" -eq 2 ] ||
  fail "the layer box did not move the selected line to another layer"
box_select
grep -qx 'selected 2' <(ask_state) || fail "a box round the lines did not take both"
at 900 650
shot two-layers
grep -qx 'layerbox ' <(ask_state) || fail "lines on two layers show a layer: $(ask_state | grep '^layerbox')"
import -window root "$out"
exit_program "$work/report" n
echo "Return held dragged as one move, the digit keys counted by the key, the layer box blank for two layers; pictures beside $out"
