#!/usr/bin/env bash
# The main frame as a new user meets it, in the real program on a virtual X display: the boxes
# stand clear of the bottom bars at start-up; a line being placed follows the pointer; typed
# coordinates place its end; the View menu shows the lock that is on; the units dialog can be
# reached; Help > Restore Factory Defaults asks first; a file that was opened is offered again
# in the File menu. Leaves a picture of each step beside $2 (frame_*.png). Skips (77) when the
# display tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
pictures=$(dirname "$out")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# Whether the picture $1 is dark (a drawn line) near x $2, y $3.
dark_near() {
  local d
  d=$(convert "$1" -crop 7x7+$(($2 - 3))+$(($3 - 3)) +repage -colorspace Gray -format '%[fx:minima]' info:)
  awk -v d="$d" 'BEGIN { exit !(d < 0.5) }'
}
# Opens the menu whose mnemonic is $1 (and its submenu of mnemonic $3) and leaves its picture
# in $2.
menu_picture() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key "alt+$1"
  settle
  if [ -n "${3:-}" ]; then
    xdotool key "$3"
    settle
  fi
  import -window root "$pictures/$2"
  xdotool key Escape
  settle
  [ -z "${3:-}" ] || { xdotool key Escape; settle; }
}

start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "$pictures/frame_startup.png"

# At start-up no tool box reaches into the help bar and the coordinate display at the bottom.
lowest=$(popups | awk '{print $3 + $5}' | sort -n | tail -n 1)
[ "$lowest" -lt $((Y + HEIGHT - 40)) ] || fail "a tool box covers the bars at the bottom (its bottom at $lowest)"

# The line tool from the Draw/Edit box (its button's own tool places single lines), the first
# point clicked, the pointer moved on: the line follows it before the second click.
read -r _ bx by _ _ < <(popups | awk '$2 < 20' | sort -k5 -n -r | head -n 1) || fail "no Draw/Edit tool box"
cell=27
xdotool mousemove $((bx + 1 + cell + cell / 2)) $((by + 9 + 5 * cell + cell / 2)); click_here 1
xdotool mousemove $((X + 300)) $((Y + 300)); click_here 1
xdotool mousemove $((X + 560)) $((Y + 460))
settle
xdotool mousemove $((X + 600)) $((Y + 500))
settle
import -window root "$pictures/frame_line_rubber.png"
dark_near "$pictures/frame_line_rubber.png" $((X + 450)) $((Y + 400)) || fail "no line follows the pointer while it is placed"

# The end typed into the top area's fields: absolute coordinates in millimetres, then Return.
xdotool mousemove $((X + 73)) $((Y + 74)); click_here 1
xdotool type --delay 30 "25.4mm"
xdotool key Tab
xdotool type --delay 30 "50.8mm"
xdotool key Return
settle
import -window root "$pictures/frame_typed_point.png"

menu_picture v frame_menu_view.png
menu_picture s frame_menu_units.png d
# Setup > Drawing > Units... opens the units dialog.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+s
settle
xdotool key d
settle
xdotool key u
units=$(wait_window '^Units$' 30) || fail "Setup > Drawing > Units... opened no units dialog"
settle
import -window root "$pictures/frame_units_dialog.png"
xdotool windowfocus --sync "$units" 2>/dev/null || true
xdotool key Escape
settle

# Help > Restore Factory Defaults asks before it resets anything.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+h
settle
xdotool key f
question=$(wait_window '^Question$' 30) || fail "Restore Factory Defaults reset without asking"
settle
import -window root "$pictures/frame_factory_question.png"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key n
settle

exit_program "$work/report" n
grep -qx 'shapes 1' "$work/report" || fail "the drawing does not hold the one line"
read -r _ x1 y1 x2 y2 < <(grep '^line ' "$work/report") || fail "the drawing holds no line"
awk -v x="$x2" -v y="$y2" 'BEGIN { exit !((x - 25.4)^2 + (y - 50.8)^2 < 1e-6) }' ||
  fail "the typed end (25.4, 50.8) is not the line's end ($x2, $y2)"

# A drawing opened is offered again in the File menu (the picture shows it).
start_program "$work/report2" "$drawing"
eval "$(xdotool getwindowgeometry --shell "$window")"
menu_picture f frame_menu_file.png
import -window root "$out"
exit_program "$work/report2"
echo "first use of the frame checked; pictures frame_*.png in $pictures"
