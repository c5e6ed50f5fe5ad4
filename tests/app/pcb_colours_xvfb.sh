#!/usr/bin/env bash
# Setup > Customise > PCB Colours... in the real program on a virtual display, on a board with two
# drilled pads placed by the pad tool: the pad-hole colour chosen there through the colour dialog
# is the colour the holes take on the screen, inside the pads' copper. Pictures beside $out.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The new hole colour: a blue that nothing else on the screen shows.
hole=20A0E0

cp "$drawing" "$work/board.osd"
start_program "$work/report" "$work/board.osd"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Two drilled pads from the round pad button of the board tool box, on the empty page right of
# the board's own pads.
xdotool mousemove $((X + 16)) $((Y + 164)); click_here 1
click_at 720 220
click_at 720 400
key Escape
shot before
[ "$(pixels_of "${out%.png}-before.png" "$hole")" -eq 0 ] || fail "the screen shows the hole colour before it was chosen"

# Setup > Customise > PCB Colours...
key alt+s
xdotool key t
settle
xdotool key p
colours=$(wait_window '^PCB Colour Setup$' 30) || fail "Setup > Customise > PCB Colours... showed no dialog"
wait_active 'PCB Colour Setup'
shot dialog
# "Pad hole...", the fourth button, opens the colour dialog on the hole colour.
eval "$(xdotool getwindowgeometry --shell "$colours" | sed 's/^/C/')"
xdotool mousemove $((CX + 71)) $((CY + 125)); click_here 1
picker=$(wait_modal_keys "Pad hole... opened no colour dialog")
[ "$picker" != "PCB Colour Setup" ] || fail "Pad hole... opened no colour dialog"
# The colour typed as HTML, then OK in both dialogs.
xdotool key alt+h ctrl+a
xdotool type --delay 20 "#$hole"
settle
shot picker
xdotool key Return
wait_active 'PCB Colour Setup'
shot chosen
xdotool key Return
settle
shot after

# The holes show in the new colour, each hole within a pad's red copper.
after="${out%.png}-after.png"
count=$(pixels_of "$after" "$hole")
[ "$count" -ge 20 ] || fail "the pad holes do not show the colour chosen ($count pixels of it)"
convert "$after" -fill black +opaque "#$hole" -fill white -opaque "#$hole" -define connected-components:verbose=true \
  -connected-components 8 null: | awk '$NF == "gray(255)" || $NF == "srgb(255,255,255)" { print $2 }' >"$work/holes"
[ -s "$work/holes" ] || fail "no hole of the chosen colour on the screen"
while IFS='x+' read -r w h x y; do
  red=$(convert "$after" -crop $((w + 8))x$((h + 8))+$((x - 4))+$((y - 4)) +repage \
        -fx 'r > 0.7 && g < 0.3 && b < 0.3 ? 1 : 0' -format '%[fx:maxima]' info:)
  awk -v d="$red" 'BEGIN { exit !(d > 0.5) }' || fail "a patch of the hole colour at $x,$y lies in no pad's copper"
done <"$work/holes"
import -window root "$out"

exit_program "$work/report" n
echo "PCB Colours' pad-hole colour shows in the pads' holes; pictures beside $out"
