#!/usr/bin/env bash
# Fills as the drawing view paints them, in the real program on a virtual X display: one
# rectangle gets a graduated fill and a second one a pattern fill through Setup > Fill Style...;
# both must show in the view as they are (the gradient running from one colour to the other, the
# pattern's tiles), not as a flat body, and the report must show both fills. Pictures of the view
# and the dialog pages are kept beside $2. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_ATTRIBUTES=1

at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2; }
click_at() { at "$1" "$2"; xdotool click 1; sleep 0.4; }
shot() { import -window root "${out%.png}-$1.png"; }
geometry_of() {
  eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^X=/DX=/; s/^Y=/DY=/; s/^WIDTH=/DW=/; s/^HEIGHT=/DH=/')"
}
# Waits for the dialog of the title and sets D to it, DX, DY, DW, DH its place.
wait_dialog() {
  D=""
  for _ in $(seq 1 50); do
    D=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
    [ -n "$D" ] && break
    sleep 0.1
  done
  [ -n "$D" ] || fail "no dialog \"$1\" appeared"
  sleep 0.8
  geometry_of "$D"
}
dclick() { xdotool mousemove $((DX + $1)) $((DY + $2)); sleep 0.2; xdotool click 1; sleep 0.5; }
dshot() { import -window root -crop "${DW}x${DH}+${DX}+${DY}" +repage "${out%.png}-$1.png"; }
dialog_ok() {
  xdotool key Return
  for _ in $(seq 1 30); do xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "$1 did not close on OK"
}

# Draw > Drawing Tools > Rectangle, two corners (window coordinates).
draw_rectangle() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 164)) $((Y + 8)) click 1
  sleep 0.4
  xdotool key t
  sleep 0.4
  xdotool key e
  sleep 0.5
  for p in "$1 $2" "$3 $4"; do
    read -r px py <<<"$p"
    xdotool mousemove $((X + px - 6)) $((Y + py - 4))
    sleep 0.1
    click_at "$px" "$py"
  done
}
# Select Objects, then a click on the rectangle's left side.
select_at() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key F9
  sleep 0.5
  click_at "$1" "$2"
}

# The kind radios of the fill dialog, one line apart at its top left.
FILL_TYPE_LEFT=${FILL_TYPE_LEFT:-30}
FILL_TYPE_TOP=${FILL_TYPE_TOP:-49}
FILL_TYPE_STEP=${FILL_TYPE_STEP:-27}
choose_kind() {
  dclick "$FILL_TYPE_LEFT" $((FILL_TYPE_TOP + $1 * FILL_TYPE_STEP))
  sleep 0.5
  geometry_of "$D"
}
# Setup > Fill Style... for the selection.
open_fill_settings() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+s
  sleep 0.4
  xdotool key f
  wait_dialog "Fill Settings"
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"

# A graduated fill on the first rectangle.
draw_rectangle 250 250 420 380
select_at 256 315
open_fill_settings
choose_kind 3
dshot page-graduated
dialog_ok "Fill Settings"
sleep 0.8

# A pattern fill on the second.
draw_rectangle 500 250 670 380
select_at 506 315
open_fill_settings
choose_kind 5
dshot page-pattern
dialog_ok "Fill Settings"
sleep 0.8
# Without the selection frame, so that the picture shows the fills alone.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
sleep 0.8
shot view-fills

# The gradient runs dark to light from left to right; the pattern's tiles leave more than the
# paper and one colour inside the second rectangle.
level() { convert "${out%.png}-view-fills.png" -format "%[fx:int(255*p{$((X + $1)),$((Y + $2))}.intensity)]" info:; }
left=$(level 262 315)
right=$(level 408 315)
echo "gradient from $left to $right" >&2
[ "$left" -lt 80 ] && [ "$right" -gt 170 ] || fail "the graduated fill is not painted as a gradient ($left to $right)"
colours=$(convert "${out%.png}-view-fills.png" -crop 140x100+$((X + 515))+$((Y + 265)) +repage -unique-colors -format %w info:)
[ "$colours" -gt 2 ] || fail "the pattern fill shows no tiles ($colours colours)"
import -window root "$out"
exit_program "$work/report1" n
attributes=$(grep '^attributes fill' "$work/report1" | cut -d' ' -f3 | tr '\n' ' ')
[ "$attributes" = "3 5 " ] ||
  fail "the rectangles should have a graduated and a pattern fill, not: $attributes ($work/report1)"
echo "gradient and pattern fills painted in the view; pictures $out"
