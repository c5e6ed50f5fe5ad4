#!/usr/bin/env bash
# Rectangular Array and a thick pen in the real program on a virtual X display, driven like a
# user: draws two connected lines, picks the first one, gives it a thick line with Setup > Line
# Style..., then Draw > Transform > Rectangular Array makes 3 columns and 2 rows of it. The
# screen must show the thick lines as bands; the report must hold the two lines and five copies.
# Pictures of each step are kept beside $2. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_ATTRIBUTES=1

start_program "$work/report"
draw_connected_lines
eval "$(xdotool getwindowgeometry --shell "$window")"
click_at() { at "$1" "$2"; click_here 1; }
key() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key "$@"; settle; }
# Waits for the dialog of the title to have the keyboard.
await_dialog() {
  local title=$1 d
  d=$(wait_window "^$title\$" 20) || fail "no \"$title\" dialog"
  xdotool windowfocus --sync "$d" 2>/dev/null || true
  settle
}
dialog_ok() {
  xdotool key Return
  for _ in $(seq 1 30); do xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "$1 did not close on OK"
}

# Select Objects (F9), the first line picked at its middle.
key F9
click_at 400 350
shot picked

# Setup > Line Style...: Thick, 0.1 in.
key alt+s
xdotool key y
await_dialog "Line Style Settings"
d=$(wait_window '^Line Style Settings$' 5)
eval "$(xdotool getwindowgeometry --shell "$d" | sed 's/^X=/DX=/; s/^Y=/DY=/')"
xdotool mousemove $((DX + 30)) $((DY + 132)); settle; click_here 1
xdotool mousemove $((DX + 170)) $((DY + 132)); settle; click_here 1
xdotool key ctrl+a
xdotool type --delay 30 "0.1in"
dialog_ok "Line Style Settings"
settle
shot thick

# Draw > Transform > Rectangular Array: 3 columns 1.2 in apart, 2 rows 1 in apart downwards.
at 164 8
click_here 1
xdotool key r
settle
xdotool key a
await_dialog "Rectangular Array Settings"
import -window root "${out%.png}-array-settings.png"
for value in 3 2 1.2in -1in; do
  xdotool key ctrl+a
  xdotool type --delay 30 -- "$value"
  xdotool key Tab
  settle
done
dialog_ok "Rectangular Array Settings"
settle
at 900 700
import -window root "$out"

exit_program "$work/report" n
grep -qx 'shapes 7' "$work/report" || fail "the drawing does not hold the two lines and five copies"
echo "a thick line arrayed in 3 columns and 2 rows; pictures beside $out"
cat "$work/report"
