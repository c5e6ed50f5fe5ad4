#!/usr/bin/env bash
# Draws a double line in the real program on a virtual X display, the way a user does: Draw >
# Curves > Double Line, the width typed into the settings dialog the tool starts with, three
# points clicked on the page and the path ended with the right button. Saves pictures of the
# dialog, of the band following the pointer and of the finished double line, and checks the
# test report the program writes on closing: one double line in the drawing.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Draw > Curves > Double Line.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove $((X + 164)) $((Y + 8)) click 1
sleep 0.4
xdotool key u
sleep 0.4
xdotool key d
sleep 0.8

# The tool starts with its settings: Double Line Path Properties; the width is typed.
dialog=$(wait_window '^Double Line Path Properties$' 30) || fail "the double line tool showed no settings dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
import -window root "${out%.png}-dialog.png"
xdotool key ctrl+a
xdotool type --delay 30 "8"
xdotool key Return
sleep 0.8

click() {
  xdotool mousemove $((X + $1 - 6)) $((Y + $2 - 4))
  sleep 0.1
  xdotool mousemove $((X + $1)) $((Y + $2))
  sleep 0.2
  xdotool click 1
  sleep 0.4
}
xdotool windowfocus --sync "$window" 2>/dev/null || true
click 300 300
click 520 300
# The band follows the pointer to the next point.
xdotool mousemove $((X + 600)) $((Y + 430))
sleep 0.2
xdotool mousemove $((X + 610)) $((Y + 450))
sleep 0.6
import -window root "${out%.png}-rubber.png"
click 610 450
xdotool click 3
sleep 0.8
import -window root "$out"

# Something dark along the first piece of the band, where the path ran.
dark=$(convert "$out" -crop 41x41+$((X + 400))+$((Y + 280)) +repage -colorspace Gray -format '%[fx:minima]' info:)
awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }' || fail "no double line drawn along the clicked points"

exit_program "$work/report" n
grep -qx 'shapes 1' "$work/report" || fail "the drawing does not hold one shape"
grep -qx 'other CDblLine' "$work/report" || fail "the shape drawn is not a double line"
echo "a double line drawn along three points; pictures ${out%.png}-*.png and $out"
cat "$work/report"
