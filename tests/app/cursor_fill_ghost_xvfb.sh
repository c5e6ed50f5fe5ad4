#!/usr/bin/env bash
# Setup > Customise > Cursor...: the "Cursor Fill Colour" chosen there is the colour in which the
# outline of a selection being moved and the body of a solid-filled rectangle being drawn follow
# the pointer, in the real program on a virtual display. Two lines are boxed with Select Objects
# and dragged by their inside before and after the colour is chosen. Pictures beside $out.
# Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The fill colour chosen: a green that nothing else on the screen shows.
fill=30B050

# Boxes the lines with Select Objects, drags the selection by its inside and takes the picture
# $1 while the button is held; the drag is then given up with Escape.
drag_selection() {
  key F9
  at 250 200; xdotool mousedown 1; settle; at 500 350; at 750 500; xdotool mouseup 1; settle
  at 450 300; xdotool mousedown 1; settle; at 470 320; at 500 350
  shot "$1"
  xdotool mouseup 1
  settle
  key Escape
}

start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"
draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"

drag_selection moving-before
grey=$(pixels_of "${out%.png}-moving-before.png" C0C0C0)
[ "$grey" -gt 200 ] || fail "the moving selection showed no grey outline ($grey pixels)"
[ "$(pixels_of "${out%.png}-moving-before.png" "$fill")" -eq 0 ] || fail "the fill colour shows before it was chosen"

# Setup > Customise > Cursor..., "Cursor Fill Colour..." and the colour typed as HTML.
key alt+s
xdotool key t
settle
xdotool key c
setup=$(wait_window '^Cursor Setup$' 30) || fail "Setup > Customise > Cursor... showed no dialog"
wait_active 'Cursor Setup'
shot cursor-setup
eval "$(xdotool getwindowgeometry --shell "$setup" | sed 's/^/C/')"
xdotool mousemove $((CX + 254)) $((CY + 147)); click_here 1
picker=$(wait_modal_keys "Cursor Fill Colour... opened no colour dialog")
[ "$picker" != "Cursor Setup" ] || fail "Cursor Fill Colour... opened no colour dialog"
xdotool key alt+h ctrl+a
xdotool type --delay 20 "#$fill"
settle
xdotool key Return
wait_active 'Cursor Setup'
shot cursor-chosen
xdotool key Return
settle

drag_selection moving-after
after=$(pixels_of "${out%.png}-moving-after.png" "$fill")
[ "$after" -gt 200 ] || fail "the moving selection's outline does not show the cursor fill colour ($after pixels)"

# A solid fill for new shapes (Setup > Fill Style... with nothing selected), then a rectangle
# begun: its body follows the pointer hatched in the fill colour.
key Escape
# shellcheck source=fill_xvfb_helpers.sh
source "$here/fill_xvfb_helpers.sh"
fill_selected 1
draw_rectangle_started() {
  choose_drawing_tool e
  click_at 300 550
  at 500 620
  at 520 640
}
draw_rectangle_started
shot rectangle-ghost
hatch=$(convert "${out%.png}-rectangle-ghost.png" -crop 200x70+$((X + 310))+$((Y + 560)) +repage \
        -fill black +opaque "#$fill" -fill white -opaque "#$fill" -colorspace Gray -format '%[fx:round(mean*w*h)]' info:)
[ "$hatch" -gt 100 ] || fail "the filled rectangle's body does not follow the pointer in the cursor fill colour ($hatch pixels)"
key Escape
import -window root "$out"

exit_program "$work/report" n
echo "the moving selection's outline takes the cursor fill colour; pictures beside $out"
