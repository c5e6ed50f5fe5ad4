#!/usr/bin/env bash
# Prompts of the frame's own parts in the real program on a virtual X display:
# - with the drawing's window laid out beside the grey area (Window > Cascade), the pointer over
#   the grey area, over the window's title and over its close button each brings its own prompt;
# - with the help message "On title bar", the prompt strip stands clear of the menus (there is no
#   window manager here to draw a title bar): it shows the prompts, and the first click on File
#   opens File.
# Pictures beside $2. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# Moves the pointer to the screen point $1 $2.
over() { xdotool mousemove "$1" "$2"; settle; }

start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

# One drawing cascaded stands in the client's top left corner with grey area beside it.
key alt+w
xdotool key c
settle
shot cascade
read -r vl vt vr vb < <(ask_state | sed -n 's/^view //p') || true
[ -n "${vb:-}" ] || fail "the program named no view"
read -r _ _ fr fb < <(ask_state | sed -n 's/^frame //p') || true
[ $((fr - vr)) -gt 60 ] || fail "the cascaded drawing leaves no grey area to its right: view ends at $vr, frame at $fr"

over $(((vr + fr) / 2)) $(((vt + vb) / 2))
expect_help 'Outside drawing area' "the pointer over the grey area"
# The title bar stands just above the view; its buttons are at its right end.
over $(((vl + vr) / 2)) $((vt - 12))
expect_help 'Title of the drawing' "the pointer over the drawing window's title"
shot title
over $((vr - 10)) $((vt - 12))
expect_help 'Close the drawing' "the pointer over the drawing window's close button"
# Back over the drawing the running tool prompts again.
over $(((vl + vr) / 2)) $(((vt + vb) / 2))
drawing_help=$(ask_state | sed -n 's/^helptext //p')
[ "$drawing_help" != 'Close the drawing' ] || fail "back over the drawing the close button's prompt stayed"

# Setup > Customise > Information Area: the help message goes on the title bar.
xdotool key alt+s
settle
xdotool key t
settle
xdotool key i
dialog=$(wait_window '^Information Area Setup$' 50) || fail "Information Area Setup did not open"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
wait_active 'Information Area Setup'
shot info-dialog
# "On title bar" is the middle choice of the Help message group, at the dialog's right.
eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D/')"
xdotool mousemove $((DX + 341)) $((DY + 302)) click 1
settle
shot info-title
xdotool key Return
settle
read -r sl st sr sb < <(ask_state | sed -n 's/^helptitle //p') || true
[ -n "${sb:-}" ] || fail "after choosing \"On title bar\" no prompt strip shows"
shot strip

# The strip shows the prompts where it stands.
over $(((vr + fr) / 2)) $(((vt + vb) / 2))
expect_help 'Outside drawing area' "the strip, with the pointer over the grey area"

# The first click on File opens it: the strip lies over no menu.
before=$(popups | cut -d' ' -f1)
xdotool mousemove $((X + 20)) $((Y + 10))
settle
xdotool click 1
settle
opened=""
for _ in $(seq 1 $((30 * patience))); do
  opened=$(popups | grep -v -F -f <(printf '%s \n' $before) | grep -v "^$window " || true)
  [ -n "$opened" ] && break
  sleep 0.1
done
[ -n "$opened" ] || fail "the first click on File opened nothing; the strip stands at $sl $st $sr $sb"
shot file-open
xdotool key Escape
settle

exit_program "$work/report" n
echo "the grey area, a drawing's title and close button prompted, and the title strip left File to the pointer; pictures beside $out"
