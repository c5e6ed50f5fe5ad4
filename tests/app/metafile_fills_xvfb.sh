#!/usr/bin/env bash
# Shapes with graduated and pattern fills exported as metafiles, in the real program on a virtual
# X display: three rectangles (a graduated fill and a pattern fill through Setup > Fill Style...,
# then one with no fill) go out with File > Export File as an enhanced and as a Windows metafile; an
# independent renderer (Inkscape) must draw ink inside each filled rectangle and
# the outline of every one, and the program's own File > Import must bring each file back with
# something at each rectangle's place. Skips (77) when the display tools or Inkscape are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v inkscape >/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

select_at() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key F9
  settle
  click_at "$1" "$2"
}

start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"
# shellcheck source=fill_xvfb_helpers.sh
source "$here/fill_xvfb_helpers.sh"

draw_rectangle 250 250 420 380
select_at 256 315
open_setup_dialog f "Fill Settings"
choose_fill_kind 3
dialog_ok "Fill Settings"
settle
draw_rectangle 500 250 670 380
select_at 506 315
open_setup_dialog f "Fill Settings"
choose_fill_kind 5
dialog_ok "Fill Settings"
settle
draw_rectangle 720 250 840 380
shot view

export_as() {
  local file=$1 title=$2
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key e
  wait_window '^Export File$|^Save As$|^Export$' 50 0.1 >/dev/null || fail "File > Export File showed no file dialog"
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$file"
  xdotool key Return
  options=$(wait_window "^$title\$" 50 0.1) || fail "the metafile export options did not appear for $file"
  settle
  xdotool windowfocus --sync "$options" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 1 50); do [ -s "$file" ] && break; sleep 0.1; done
  [ -s "$file" ] || fail "no metafile was written to $file"
  settle
}
export_as "$work/fills.emf" "Windows Metafile"
export_as "$work/fills.wmf" "Windows Metafile"
cp "$work/fills.emf" "${out%.png}.emf"
cp "$work/fills.wmf" "${out%.png}.wmf"

import_file() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key i
  wait_window '^Import File$' 50 0.1 >/dev/null || fail "File > Import File showed no file dialog"
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  options=$(wait_window '^Import Setup$' 50 0.1) || fail "the metafile import options did not appear for $1"
  settle
  xdotool windowfocus --sync "$options" 2>/dev/null || true
  xdotool key Return
  settle
}
import_file "$work/fills.emf"
import_file "$work/fills.wmf"
shot imported
exit_program "$work/report" n
# The three rectangles and the two imported groups.
grep -qx 'shapes 5' "$work/report" || fail "the drawing does not hold the three rectangles and the two imports"

# Each renderer's picture of the file: the three rectangles lie at the same places across it,
# a quarter, a half and three quarters of the way; the middle of each filled one holds ink that
# is not the paper, and each rectangle's left side is drawn.
check_picture() {
  local png=$1 what=$2 w h
  w=$(identify -format %w "$png")
  h=$(identify -format %h "$png")
  # The rectangles' left and right edges across the row, as the screen shows them (the clicks
  # are moved to the step).
  local edges=(256 417 505 666 718 843)
  for i in 0 1 2; do
    local left=$((w * (edges[2 * i] - 256) / 587)) right=$((w * (edges[2 * i + 1] - 256) / 587))
    local inner=$(( (right - left) / 2 ))
    local ink
    ink=$(convert "$png" -crop $((inner))x$((h / 2))+$((left + inner / 2))+$((h / 4)) +repage \
      -colorspace Gray -format '%[fx:minima]' info:)
    if [ "$i" -lt 2 ]; then
      awk -v d="$ink" 'BEGIN { exit !(d < 0.9) }' || fail "$what draws nothing inside filled rectangle $i"
    else
      awk -v d="$ink" 'BEGIN { exit !(d > 0.95) }' || fail "$what draws something inside the empty rectangle"
    fi
    ink=$(convert "$png" -crop 11x$((h / 2))+$((left > 5 ? left - 5 : 0))+$((h / 4)) +repage \
      -colorspace Gray -format '%[fx:minima]' info:)
    # A hairline pen comes out light in some renderers: any ink on the paper will do.
    awk -v d="$ink" 'BEGIN { exit !(d < 0.97) }' || fail "$what draws no outline of rectangle $i"
  done
}
for kind in emf wmf; do
  HOME=$work inkscape "$work/fills.$kind" --export-type=png --export-filename="${out%.png}-inkscape-$kind.png" \
    --export-width=650 --export-background=white --export-background-opacity=1 >/dev/null 2>&1 ||
    fail "Inkscape could not read the exported $kind file"
  check_picture "${out%.png}-inkscape-$kind.png" "Inkscape's picture of the $kind file"
done
import -window root "$out" 2>/dev/null || true
echo "filled shapes exported as metafiles; pictures ${out%.png}-view.png ${out%.png}-inkscape-emf.png ${out%.png}-inkscape-wmf.png"
