#!/usr/bin/env bash
# Draws with the shape tools of the program's edition in the real program on a virtual X display,
# the way a user does: Draw > Drawing Tools > Rectangle and Ellipse, points clicked on the page.
# The rectangle tool starts again by itself after each rectangle, so two more follow without
# choosing it again, and the last is undone. A second ellipse takes its centre and corner typed
# into the top area's coordinate fields. The drawing is saved, the program left and started
# again with the saved file, and the figures' geometry is checked in the test reports: closed
# axis-parallel rectangles of five nodes and ellipses of eight cubic arcs about their centres, all
# unchanged by the round trip. Saves pictures of the screen with a rubber figure, before saving
# and after reopening.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# Draw > Drawing Tools, then the item's key: e Rectangle, l Ellipse.
choose_drawing_tool() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 164)) $((Y + 8)); click_here 1
  xdotool key t
  settle
  xdotool key "$1"
  settle
}

# A point typed into the top area's fields: absolute coordinates in millimetres, then Return.
type_point() {
  xdotool mousemove $((X + 73)) $((Y + 74)); click_here 1
  xdotool key ctrl+a
  xdotool type --delay 30 "$1mm"
  xdotool key Tab ctrl+a
  xdotool type --delay 30 "$2mm"
  xdotool key Return
  settle
}

# Clicks at places of the page relative to the frame; the cursor moves there in two steps so
# that the rubber band follows it as it does under a hand.
click_at() {
  for p in "$@"; do
    read -r px py <<<"$p"
    xdotool mousemove $((X + px - 6)) $((Y + py - 4))
    settle
    xdotool mousemove $((X + px)) $((Y + py))
    settle
    click_here 1
  done
}

# The rectangle and the ellipse of a report, each checked for its form.
check_figures() {
  local report=$1
  grep -qx 'shapes 4' "$report" || fail "the drawing does not hold four shapes ($report)"
  [ "$(grep -c '^polycurve 5 ' "$report")" -eq 2 ] || fail "not two rectangles of five nodes ($report)"
  [ "$(grep -c '^polycurve 25 ' "$report")" -eq 2 ] || fail "not two ellipses of 25 nodes ($report)"
  # The typed ellipse: centre (60, 20), box 20 by 10, its first node on the 45-degree point.
  grep -q '^polycurve 25 67.0711 23.5355 0 ' "$report" || fail "the typed ellipse is not where it was typed ($report)"
  # Move-to and four line-tos, the corners paired on their axes, closed on the first.
  grep '^polycurve 5 ' "$report" | awk '{
      for (i = 0; i < 5; i++) { x[i] = $(3 + 3 * i); y[i] = $(4 + 3 * i); t[i] = $(5 + 3 * i) }
      ok = t[0] == 0 && t[1] == 1 && t[4] == 1 && y[0] == y[1] && x[1] == x[2] && y[2] == y[3] && x[3] == x[0] &&
           x[4] == x[0] && y[4] == y[0] && x[0] != x[1] && y[1] != y[2]
      if (!ok) bad = 1 } END { exit bad }' || fail "a rectangle is not a closed axis-parallel rectangle ($report)"
  # Opposite arc ends lie symmetric about one centre.
  grep '^polycurve 25 ' "$report" | awk '{
      for (i = 0; i < 25; i++) { x[i] = $(3 + 3 * i); y[i] = $(4 + 3 * i) }
      cx = (x[0] + x[12]) / 2; cy = (y[0] + y[12]) / 2
      ok = (x[6] + x[18]) / 2 - cx < 1e-3 && (x[6] + x[18]) / 2 - cx > -1e-3 &&
           (y[6] + y[18]) / 2 - cy < 1e-3 && (y[6] + y[18]) / 2 - cy > -1e-3 && x[24] == x[0] && y[24] == y[0] &&
           (x[0] - x[12]) ^ 2 + (y[0] - y[12]) ^ 2 > 1
      if (!ok) bad = 1 } END { exit bad }' || fail "an ellipse is not closed about one centre ($report)"
}

# Something dark within ten pixels of a place of the frame in the picture: an outline drawn there.
expect_outline_near() {
  local picture=$1 px=$2 py=$3 what=$4 dark
  dark=$(convert "$picture" -crop 21x21+$((X + px - 10))+$((Y + py - 10)) +repage -colorspace Gray -format '%[fx:minima]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }' || fail "no outline of the $what near $px,$py in $picture"
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"

choose_drawing_tool e
click_at "250 250" "420 380"
choose_drawing_tool l
click_at "620 330"
# Before the second click the ellipse follows the pointer as a rubber figure.
xdotool mousemove $((X + 690)) $((Y + 370))
settle
xdotool mousemove $((X + 700)) $((Y + 380))
settle
import -window root "${out%.png}-rubber.png"
expect_outline_near "${out%.png}-rubber.png" 700 330 "ellipse following the pointer"
click_at "700 380"
choose_drawing_tool l
type_point 60 20
type_point 70 25
# The rectangle tool starts again by itself after each rectangle: two more, the last undone.
choose_drawing_tool e
click_at "300 450" "380 500"
click_at "450 450" "520 520"
xdotool key ctrl+z
settle
import -window root "$out"
# The first rectangle's left side and the mouse-drawn ellipse's rightmost point.
expect_outline_near "$out" 250 315 rectangle
expect_outline_near "$out" 700 330 ellipse

saved=$work/shapes.osd
xdotool key alt+f
settle
xdotool key a
wait_window '^Save As$' 50 0.1 >/dev/null || fail "File > Save As showed no save dialog"
type_file_name "$saved" "no drawing file was written"
exit_program "$work/report1"
check_figures "$work/report1"

start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "${out%.png}-reopened.png"
expect_outline_near "${out%.png}-reopened.png" 250 315 "reopened rectangle"
expect_outline_near "${out%.png}-reopened.png" 700 330 "reopened ellipse"
exit_program "$work/report2"
check_figures "$work/report2"
diff <(grep '^polycurve' "$work/report1") <(grep '^polycurve' "$work/report2") >&2 ||
  fail "the reopened figures differ from the saved ones"
echo "rectangles and ellipses drawn, saved and reopened; pictures $out"
cat "$work/report2"
