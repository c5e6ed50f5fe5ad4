#!/usr/bin/env bash
# The fill settings dialog in the real program on a virtual X display, driven like a user: a
# rectangle is drawn and selected, Setup > Fill Style... gives it each kind of fill in turn
# (solid, hatch, graduated with an added colour stop and a custom blend marker, texture, pattern),
# Setup > Line Style... gives it a thick line; the last fill change is undone, the drawing saved,
# the program left and started again with the file. The report must show the rectangle with the
# pattern fill it had before the undone change and the thick line. Pictures of every page and of
# the drawing are kept beside $2. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_ATTRIBUTES=1
TALLEST_DIALOG=738

# On the graduated page (compact layout): Add Colour takes black from the colour dialog and puts
# a stop between the two; the new stop is dragged to the right; then blends with a custom blend.
graduated_steps() {
  dclick 74 442
  settle
  xdotool key Return
  settle
  xdotool mousemove $((DX + 328)) $((DY + 562)); settle
  xdotool mousedown 1; settle
  xdotool mousemove $((DX + 378)) $((DY + 562)); settle
  xdotool mousemove $((DX + 428)) $((DY + 562)); settle
  xdotool mouseup 1; settle
  dshot "page-graduated-stops"
  dclick 215 358
  settle
  dialog_geometry
  # Custom blend (the default): Add Blend puts a marker half-way, which is dragged to the left.
  # The blend's Remove button widens the dialog; the marker row spans it.
  dclick 608 440
  settle
  dialog_geometry
  local mid=$((DW / 2))
  xdotool mousemove $((DX + mid)) $((DY + 508)); settle
  xdotool mousedown 1; settle
  xdotool mousemove $((DX + mid - 40)) $((DY + 508)); settle
  xdotool mousemove $((DX + mid - 80)) $((DY + 508)); settle
  xdotool mouseup 1; settle
  dshot "page-graduated-blends"
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"
# shellcheck source=fill_xvfb_helpers.sh
source "$here/fill_xvfb_helpers.sh"
draw_rectangle 250 250 420 380
# Select Objects, then the rectangle by a click on its left side (drawn on the step grid).
xdotool key F9
settle
click_at 256 315
shot selected
# Nothing but the rectangle and its frame is drawn: no line runs to it from the page's origin
# (its lower left corner), whose way lies over blank paper.
for t in 1 2 3; do
  px=$((150 + (256 - 150) * t / 4)) py=$((674 - (674 - 371) * t / 4))
  light=$(convert "${out%.png}-selected.png" -crop 5x5+$((X + px - 2))+$((Y + py - 2)) +repage -colorspace Gray \
    -format '%[fx:minima]' info:)
  awk -v l="$light" 'BEGIN { exit !(l > 0.9) }' || fail "a line runs from the page's origin to the selected rectangle (near $px,$py)"
done

for kind in ${KINDS:-1 2 3 4 5}; do
  name=(none solid hatch graduated texture pattern)
  open_setup_dialog f "Fill Settings"
  choose_fill_kind "$kind"
  dshot "page-${name[$kind]}"
  # Each page keeps the dialog, with its title bar, on a screen 768 pixels high, and the whole
  # dialog, OK and Cancel included, inside the screen: a page that grows it moves it in.
  [ "$DH" -le "$TALLEST_DIALOG" ] || fail "the ${name[$kind]} page makes the dialog ${DH} pixels high"
  read -r SW SH < <(xdotool getdisplaygeometry)
  [ "$DX" -ge 0 ] && [ "$DY" -ge 0 ] && [ $((DX + DW)) -le "$SW" ] && [ $((DY + DH)) -le "$SH" ] ||
    fail "the ${name[$kind]} page leaves the dialog at $DX,$DY ${DW}x$DH on a ${SW}x$SH screen"
  [ "$kind" = 3 ] && graduated_steps
  shot "open-${name[$kind]}"
  dialog_ok "Fill Settings"
  settle
  shot "drawing-${name[$kind]}"
done

# Setup > Line Style...: a thick line of 0.04 in, then OK.
open_setup_dialog y "Line Style Settings"
dclick 30 132
dclick 170 132
xdotool key ctrl+a
xdotool type --delay 30 "0.04in"
dshot line-style
dialog_ok "Line Style Settings"
settle
shot drawing-line-style

# Undo takes the thick line back; the pattern fill stays.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove $((X + 600)) $((Y + 500))
xdotool key ctrl+z
settle
import -window root "$out"

saved=$work/filled.osd
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+f
settle
xdotool key a
wait_window '^Save As$' 50 0.1 >/dev/null || fail "File > Save As showed no save dialog"
type_file_name "$saved" "no drawing file was written"
exit_program "$work/report1"
grep -q '^attributes fill 5 pen 1 0.0000 ' "$work/report1" ||
  fail "the rectangle does not have the pattern fill and the thin line after the undo ($work/report1)"

start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "${out%.png}-reopened.png"
exit_program "$work/report2"
diff <(grep -A1 '^polycurve' "$work/report1") <(grep -A1 '^polycurve' "$work/report2") >&2 ||
  fail "the reopened rectangle differs from the saved one"
echo "fills of every kind, a gradient's stops and blend, a line style, undo, save and reopen; pictures $out"
cat "$work/report2"
