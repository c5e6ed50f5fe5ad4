#!/usr/bin/env bash
# The transform frame grabbed by its side in the real program on a virtual display: after
# Select All, a press on the frame's dashed top side between two handles and a drag move the
# selection (the frame's outline follows, no selection box is drawn, a click places it); a press on the left side
# and a release without moving leave the screen as the drawing alone shows it. Pictures beside $2.
# Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"
draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"
at 900 650
shot lines

# The frame's sides, found where the dashes show between the clicked points.
key ctrl+a
at 900 650
shot framed
top=$(convert "${out%.png}-framed.png" -crop 1x40+$((X + 400))+$((Y + 230)) +repage txt:- |
  awk -F'[,:]' '/#008080/ { print $2; exit }')
[ -n "$top" ] || fail "no frame side above the lines"
top=$((230 + top))

# Pressed on the top side and dragged: the selection moves with it.
at 400 "$top"
xdotool mousedown 1
settle
at 425 $((top + 25))
at 450 $((top + 50))
shot moving
magenta=$(convert "${out%.png}-moving.png" -crop 600x400+$((X + 250))+$((Y + 150)) +repage \
  -fx '(r > 0.9 && g < 0.2 && b > 0.9) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:)
[ "$magenta" -eq 0 ] || fail "a press on the frame's side drew a selection box"
xdotool mouseup 1
settle
# Drags end at the next click (the display setting "Drag operation" is off by default).
click_here 1
shot moved
moved=$(convert "${out%.png}-framed.png" "${out%.png}-moved.png" -compose difference -composite \
  -crop 600x400+$((X + 250))+$((Y + 150)) +repage -threshold 1% -format '%[fx:round(mean*w*h)]' info:)
[ "$moved" -gt 500 ] || fail "the drag from the frame's side did not move the selection"
key ctrl+z

# Pressed on the left side and released in place: a click there picks nothing, so the frame
# goes, and nothing of it or of a band stays on the screen.
left=$(convert "${out%.png}-framed.png" -crop 40x1+$((X + 270))+$((Y + 300)) +repage txt:- |
  awk -F'[,:]' '/#008080/ { print $1; exit }')
if [ -z "$left" ]; then
  left=$(convert "${out%.png}-framed.png" -crop 40x1+$((X + 270))+$((Y + 320)) +repage txt:- |
    awk -F'[,:]' '/#008080/ { print $1; exit }')
fi
[ -n "$left" ] || fail "no frame side left of the lines"
key ctrl+a
at $((270 + left)) 310
xdotool mousedown 1
settle
xdotool mouseup 1
settle
at 900 650
shot clicked
differ=$(convert "${out%.png}-lines.png" "${out%.png}-clicked.png" -compose difference -composite \
  -crop 600x400+$((X + 250))+$((Y + 150)) +repage -threshold 1% -format '%[fx:round(mean*w*h)]' info:)
[ "$differ" -eq 0 ] || fail "$differ pixels of the frame or a band stayed after a click on its side"
import -window root "$out"

exit_program "$work/report" n
mapfile -t lines < <(grep '^line ' "$work/report")
[ "${#lines[@]}" -eq 2 ] || fail "the drawing does not hold two lines"
echo "the frame's side moves the selection and leaves nothing behind; pictures beside $out"
