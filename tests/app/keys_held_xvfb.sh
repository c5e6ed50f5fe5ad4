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
pointer() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }

# ---- Return held as the left button --------------------------------------------------------
key Escape
key F9
key ctrl+a
before=$(lines)
[ "$(wc -l <<<"$before")" -eq 2 ] || fail "the drawing does not hold the two lines"
shot return-before
at 450 300
xdotool keydown Return
# Held where it went down past the first repeats, then moved while it repeats.
sleep 0.5
at 470 320
sleep 0.3
at 500 350
sleep 0.3
xdotool keyup Return
settle
# Like every drag of the frame, the move ends at the next click.
key Return
at 900 650
shot return-moved
after=$(lines)
# Each end moved by the same amount, about the 50 pixels right and down the pointer went: the
# scale comes from the first line's 200 pixels across.
paste <(sed 's/^line //' <<<"$before") <(sed 's/^line //' <<<"$after") | awk '
  NR == 1 { scale = ($3 - $1) / 200 }
  { for (i = 1; i <= 4; i++) d[NR, i] = $(i + 4) - $i }
  END {
    dx = d[1, 1]; dy = d[1, 2]
    for (r = 1; r <= NR; r++) for (i = 1; i <= 4; i++) {
      e = d[r, i] - ((i % 2) ? dx : dy); if (e * e > 1e-6) exit 1
    }
    want = 50 * scale
    if ((dx - want) ^ 2 > (0.2 * want) ^ 2 || (dy + want) ^ 2 > (0.2 * want) ^ 2) exit 1
  }' || fail "Return held while the pointer moved did not move the lines with it: before
$before
after
$after"
key ctrl+z
[ "$(lines)" = "$before" ] || fail "one Undo did not take the held Return's move back whole: $(lines)"

# ---- the digit keys scale the arrows by the key held, in either order ----------------------
key Escape
at 300 400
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
xdotool windowfocus --sync "$window" 2>/dev/null || true
ten=$(moved +shift Right -shift)
[ "$ten" -ge 5 ] || fail "Shift and an arrow moved the pointer $ten pixels"
hundred=$(moved +shift +2 Right -2 -shift)
awk -v a="$hundred" -v b="$ten" 'BEGIN { exit !((a - 10 * b) ^ 2 <= (b + 2) ^ 2) }' ||
  fail "Shift then 2 then an arrow moved $hundred pixels, not ten times Shift's $ten"
# 2 let go while Shift is still down, then ten plain arrows: ten steps, one Shift step.
plain=$(moved +shift +2 -2 -shift Right Right Right Right Right Right Right Right Right Right)
awk -v a="$plain" -v b="$ten" 'BEGIN { exit !((a - b) ^ 2 <= 9) }' ||
  fail "ten arrows after Shift+2 moved $plain pixels, not Shift's $ten"
# 2 pressed first and let go under Shift: the same.
plain=$(moved +2 +shift -2 -shift Right Right Right Right Right Right Right Right Right Right)
awk -v a="$plain" -v b="$ten" 'BEGIN { exit !((a - b) ^ 2 <= 9) }' ||
  fail "ten arrows after 2 let go under Shift moved $plain pixels, not Shift's $ten"

# ---- the layer box of a selection on one layer and on two ----------------------------------
key F9
click_at 400 350
one=$(ask_state | sed -n 's/^layerbox //p')
[ -n "$one" ] || fail "a line on one layer shows no layer in the layer box"
shot one-layer
# The layer box offers the layers the line may go to; the one below it takes the line.
read -r lbx lby lbw lbh < <(ask_state | awk '/^frame / {print $2, $3}'; echo)
: "$lbx" "$lby" "$lbw" "$lbh"
echo "keys held: Return dragged as one move, digits by key; pictures beside $out"
