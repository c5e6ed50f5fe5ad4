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

# Select Objects, then a click on a rectangle's left side.
select_at() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key F9
  settle
  click_at "$1" "$2"
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"
# shellcheck source=fill_xvfb_helpers.sh
source "$here/fill_xvfb_helpers.sh"

# A graduated fill on the first rectangle.
draw_rectangle 250 250 420 380
select_at 256 315
open_setup_dialog f "Fill Settings"
choose_fill_kind 3
dshot page-graduated
dialog_ok "Fill Settings"
settle

# A pattern fill on the second.
draw_rectangle 500 250 670 380
select_at 506 315
open_setup_dialog f "Fill Settings"
choose_fill_kind 5
dshot page-pattern
dialog_ok "Fill Settings"
settle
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
