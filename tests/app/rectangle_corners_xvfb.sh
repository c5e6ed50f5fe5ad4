#!/usr/bin/env bash
# Rectangles drawn from each of their four corners and from corners typed into the top area, in
# the real program on a virtual X display. While one follows the pointer, once drawn and once
# selected, the page changes only in the rectangle's own box (with its frame's handles): no line
# runs to it from the page's origin, or from anywhere else. Each rectangle is undone before the
# next. Pictures of every step are kept beside $2. Skips (77) when the virtual display tools are
# missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The page of the new drawing as the frame shows it, from its top left to its bottom right
# corner (the origin), in frame places; a millimetre of it is this many pixels.
PAGE_LEFT=150 PAGE_TOP=142 PAGE_RIGHT=860 PAGE_BOTTOM=674
PIXELS_PER_MM=7.04
# The frame's handles and action buttons reach this far past its box; the cursor mark as far.
REACH=40
# Where the pointer rests for the pictures, in a corner of the page away from the rectangles: its
# cursor mark is left out of the comparison.
REST_X=$((PAGE_RIGHT - 30)) REST_Y=$((PAGE_TOP + 30))

# Draw > Drawing Tools > Rectangle.
choose_rectangle_tool() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 164)) $((Y + 8)); click_here 1
  xdotool key t
  settle
  xdotool key e
  settle
}

# A point typed into the top area's fields: absolute coordinates in millimetres, then Return.
type_point() {
  xdotool mousemove $((X + 73)) $((Y + 74)); click_here 1
  xdotool key ctrl+a
  xdotool type --delay 30 "$1mm"
  xdotool key Tab ctrl+a
  xdotool type --delay 30 "$2mm"
  xdotool key Return
  settle
}

# The frame place of a point of the page given in millimetres.
page_x() { awk -v v="$1" -v o="$PAGE_LEFT" -v k="$PIXELS_PER_MM" 'BEGIN { printf "%d", o + v * k + 0.5 }'; }
page_y() { awk -v v="$1" -v o="$PAGE_BOTTOM" -v k="$PIXELS_PER_MM" 'BEGIN { printf "%d", o - v * k + 0.5 }'; }

# The picture of the page alone, in frame places.
page_shot() {
  shot "$1"
  convert "${out%.png}-$1.png" -crop $((PAGE_RIGHT - PAGE_LEFT))x$((PAGE_BOTTOM - PAGE_TOP))+$((X + PAGE_LEFT))+$((Y + PAGE_TOP)) \
    +repage "$work/$1.png"
}

# Fails unless the page in picture $2 differs from picture $1 only inside the box with corners
# ($3, $4) and ($5, $6), frame places, widened by REACH; $7 says what was shown.
changed_only_in_box() {
  local before=$1 after=$2 left top right bottom stray
  left=$(($(min "$3" "$5") - REACH - PAGE_LEFT)) right=$(($(max "$3" "$5") + REACH - PAGE_LEFT))
  top=$(($(min "$4" "$6") - REACH - PAGE_TOP)) bottom=$(($(max "$4" "$6") + REACH - PAGE_TOP))
  stray=$(convert "$work/$before.png" "$work/$after.png" -compose difference -composite -colorspace Gray \
    -threshold 20% -fill black -draw "rectangle $left,$top $right,$bottom" \
    -draw "rectangle $((REST_X - REACH - PAGE_LEFT)),$((REST_Y - REACH - PAGE_TOP)) $((REST_X + REACH - PAGE_LEFT)),$((REST_Y + REACH - PAGE_TOP))" \
    -format '%[fx:mean*w*h]' info:)
  [ "${stray%.*}" -eq 0 ] || fail "$7: $stray pixels changed outside the rectangle's box (${out%.png}-$after.png)"
}
min() { echo $(($1 < $2 ? $1 : $2)); }
max() { echo $(($1 > $2 ? $1 : $2)); }

# A rectangle from corner ($2, $3) to ($4, $5), frame places, or typed in millimetres when $6 is
# "typed": followed by the pointer, drawn, selected by a box round it and undone.
rectangle_case() {
  local name=$1 x1=$2 y1=$3 x2=$4 y2=$5 how=${6:-clicked}
  choose_rectangle_tool
  at "$REST_X" "$REST_Y"
  page_shot "$name-before"
  if [ "$how" = typed ]; then
    type_point "$x1" "$y1"
    x1=$(page_x "$x1") y1=$(page_y "$y1")
  else
    click_at "$x1" "$y1"
  fi
  at $(((x1 + x2) / 2 + 10)) $(((y1 + y2) / 2 + 10))
  at $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
  page_shot "$name-rubber"
  changed_only_in_box "$name-before" "$name-rubber" "$x1" "$y1" $(((x1 + x2) / 2)) $(((y1 + y2) / 2)) \
    "the rectangle following the pointer ($name)"
  if [ "$how" = typed ]; then
    type_point "$x2" "$y2"
    x2=$(page_x "$x2") y2=$(page_y "$y2")
  else
    click_at "$x2" "$y2"
  fi
  at "$REST_X" "$REST_Y"
  grep -qx 'shapes 1' <(ask_state) || fail "no rectangle was drawn ($name)"
  page_shot "$name-drawn"
  changed_only_in_box "$name-before" "$name-drawn" "$x1" "$y1" "$x2" "$y2" "the drawn rectangle ($name)"
  xdotool key F9
  settle
  at $(($(min "$x1" "$x2") - 20)) $(($(min "$y1" "$y2") - 20))
  xdotool mousedown 1
  settle
  at $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
  at $(($(max "$x1" "$x2") + 20)) $(($(max "$y1" "$y2") + 20))
  xdotool mouseup 1
  settle
  grep -qx 'selected 1' <(ask_state) || fail "the box round the rectangle did not select it ($name)"
  at "$REST_X" "$REST_Y"
  page_shot "$name-selected"
  changed_only_in_box "$name-before" "$name-selected" "$x1" "$y1" "$x2" "$y2" "the selected rectangle ($name)"
  key ctrl+z
  grep -qx 'shapes 0' <(ask_state) || fail "undo left the rectangle ($name)"
}

start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"
rectangle_case bottom-left 300 380 460 250
rectangle_case top-left 300 250 460 380
rectangle_case top-right 460 250 300 380
rectangle_case bottom-right 460 380 300 250
rectangle_case typed 60 20 100 50 typed
import -window root "$out"
exit_program "$work/report" n
echo "rectangles from each corner and from typed corners show nothing outside their box; pictures beside $out"
