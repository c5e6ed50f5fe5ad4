#!/usr/bin/env bash
# A hatch fill as a user meets it after the drawing comes back: a rectangle gets a hatch through
# Setup > Fill Style..., is deselected, and the drawing is saved, closed and opened again. The
# hatch lines must show in the view each time, not only while the rectangle is selected.
# Pictures of the view are kept beside $2. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"
# shellcheck source=fill_xvfb_helpers.sh
source "$here/fill_xvfb_helpers.sh"

# Dark pixels inside the rectangle, away from its outline and from the grid's crosses: the
# hatch lines, or none.
hatch_pixels() {
  convert "${out%.png}-$1.png" -crop 60x60+$((X + 370))+$((Y + 290)) +repage -colorspace gray \
    -threshold 50% -negate -format "%[fx:int(w*h*mean)]" info:
}

draw_rectangle 250 250 450 380
xdotool key F9
settle
click_at 256 315
open_setup_dialog f "Fill Settings"
choose_fill_kind 2
dialog_ok "Fill Settings"
settle
# Deselect: a click on empty paper with the select tool.
click_at 700 600
shot drawn
[ "$(hatch_pixels drawn)" -gt 20 ] || fail "the hatch is not drawn on the deselected rectangle"

saved=$work/hatched.osd
save_drawing_as "$saved"
exit_program "$work/report1"
start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
settle
shot reopened
[ "$(hatch_pixels reopened)" -gt 20 ] || fail "the hatch is not drawn after the drawing is opened again"
import -window root "$out"
exit_program "$work/report2"
echo "the hatch shows when drawn and when reopened; pictures $out"
