#!/usr/bin/env bash
# The transform commands in the real program on a virtual X display, driven like a user: draws
# two connected lines, selects both by a box, then through Draw > Transform and each command's
# settings dialog turns them 30 degrees about a clicked centre, mirrors them in a clicked axis
# and adds 3 copies with Move/Copy; saves, leaves, opens the drawing again and checks the
# geometry in the test reports. (Size, Align and Space Evenly are left out of this edition's
# menus; the document tests drive them.) Pictures of each step are kept beside $2. Skips (77)
# when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

start_program "$work/report1"
draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"
drag() { at "$1" "$2"; xdotool mousedown 1; settle; at $((($1 + $3) / 2)) $((($2 + $4) / 2)); at "$3" "$4"; xdotool mouseup 1; settle; }
# The settings dialog of the title, given the keyboard; then its keys, and OK.
settings() {
  local title=$1 d
  shift
  d=$(wait_window "^$title\$" 30) || fail "no \"$title\" dialog"
  xdotool windowactivate --sync "$d" 2>/dev/null || xdotool windowfocus --sync "$d" 2>/dev/null || true
  settle
  [ $# -gt 0 ] && xdotool key --delay 80 "$@"
  shot "$(tr ' /' '--' <<<"$title")"
  xdotool key Return
  settle
}
# Draw > Transform > the command of the key.
transform() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  at 164 8
  click_here 1
  xdotool key r
  settle
  xdotool key "$1"
  settle
}

key F9
drag 250 200 750 500
shot selected

# Rotate: the dialog's angle is 30 degrees; the centre is clicked between the lines.
transform r
settings "Rotate Settings" ctrl+a 3 0
click_at 500 350
shot rotated

# Mirror in a horizontal axis across the lines.
transform i
settings "Mirror Settings"
click_at 200 340
click_at 800 340
shot mirrored

# Move/Copy: Repeat (a click on its radio button) with 3 repeats, each 40 pixels up.
transform m
d=$(wait_window '^Move/Copy Settings$' 30) || fail 'no "Move/Copy Settings" dialog'
eval "$(xdotool getwindowgeometry --shell "$d" | sed 's/^X=/DX=/; s/^Y=/DY=/')"
xdotool mousemove $((DX + 98)) $((DY + 20)); click_here 1
xdotool mousemove $((DX + 153)) $((DY + 47)); click_here 1
settings "Move/Copy Settings" ctrl+a 3
click_at 300 600
click_at 300 560
at 900 650
shot copied

save_drawing_as "$work/transformed.osd"
exit_program "$work/report1"
start_program "$work/report2" "$work/transformed.osd"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "$out"
exit_program "$work/report2"

grep -qx 'shapes 8' "$work/report2" || fail "the reopened drawing does not hold the two lines and six copies"
diff <(grep '^line ' "$work/report1") <(grep '^line ' "$work/report2") >&2 || fail "the reopened lines differ"
# Turned and mirrored, the two lines keep their lengths and the angle between them; each
# direction now holds the line and its three copies, all of one length.
awk '/^line / {
       dx = $4 - $2; dy = $5 - $3; a = atan2(dy, dx) * 180 / 3.14159265358979
       while (a < -90) a += 180; while (a >= 90) a -= 180
       n[sprintf("%.2f %.3f", a, sqrt(dx * dx + dy * dy))]++
     }
     END { for (k in n) { kinds++; if (n[k] != 4) bad = 1 } exit bad || kinds != 2 }' \
  "$work/report2" || fail "the drawing does not hold two directions of four equal lines"
echo "lines turned, mirrored and copied three times; saved and reopened; pictures beside $out"
cat "$work/report2"
