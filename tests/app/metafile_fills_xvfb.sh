#!/usr/bin/env bash
# Shapes with graduated and pattern fills exported as metafiles, in the real program on a virtual
# X display: three rectangles (a graduated fill and a pattern fill through Setup > Fill Style...,
# then one with no fill) and a circle with a graduated fill go out with File > Export File as an
# enhanced and as a Windows metafile. Each file is then read back alone into an emptied drawing
# with File > Import File and exported as a PNG: every painted body must show ink inside its shape
# and none past it (between the rectangles, in the corners of the circle's box), and the empty
# rectangle must stay empty. Independent renderers (Inkscape, and libwmf for the Windows metafile
# where it is installed) must draw each file the same way.
# Skips (77) when the display tools or Inkscape are missing.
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
fill_selected 3
draw_rectangle 500 250 670 380
select_at 506 315
fill_selected 5
draw_rectangle 720 250 840 380
draw_circle 360 530 440 530
select_at 440 530
fill_selected 3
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
  options=$(wait_window "^$title\$" 50 0.1) || fail "the export options did not appear for $file"
  settle
  xdotool windowfocus --sync "$options" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 1 100); do [ -s "$file" ] && break; sleep 0.1; done
  [ -s "$file" ] || fail "nothing was written to $file"
  settle
}
export_as "$work/fills.emf" "Windows Metafile"
export_as "$work/fills.wmf" "Windows Metafile"
cp "$work/fills.emf" "${out%.png}.emf"
cp "$work/fills.wmf" "${out%.png}.wmf"
# The drawing itself as a picture: what each file read back is held against.
export_as "$work/drawn.png" "Export Bitmap"
cp "$work/drawn.png" "${out%.png}-drawn.png"

import_file() {
  open_import_dialog "$1"
  xdotool key Return
  options=$(wait_window '^Import Setup$' 50 0.1) || fail "the metafile import options did not appear for $1"
  settle
  xdotool windowfocus --sync "$options" 2>/dev/null || true
  xdotool key Return
  settle
}

# The selection tool, back on an empty drawing, says there is nothing to select.
answer_nothing_to_select() {
  if ask_state | grep -qx "modal $edition"; then
    xdotool key Return
    settle
  fi
}

# Each file alone: the drawing emptied, the file read back and the result written as a PNG;
# Undo then takes the import back, leaving the drawing empty for the next file.
key ctrl+a
key Delete
answer_nothing_to_select
for kind in emf wmf; do
  import_file "$work/fills.$kind"
  shot "view-$kind"
  export_as "$work/imported-$kind.png" "Export Bitmap"
  cp "$work/imported-$kind.png" "${out%.png}-imported-$kind.png"
  key ctrl+z
  answer_nothing_to_select
done
exit_program "$work/report" n
grep -qx 'shapes 0' "$work/report" || fail "Undo did not take the last import back: $(grep shapes "$work/report")"

# The darkest grey (0 black, 1 white) in a box given as fractions of the picture (left, top,
# width, height).
darkest() {
  local png=$1 w h
  w=$(identify -format %w "$png")
  h=$(identify -format %h "$png")
  awk -v w="$w" -v h="$h" -v l="$2" -v t="$3" -v bw="$4" -v bh="$5" \
    'BEGIN { printf "%dx%d+%d+%d", w * bw + 1, h * bh + 1, w * l, h * t }' |
    xargs -I{} convert "$png" -crop {} +repage -colorspace Gray -format '%[fx:minima]' info:
}

# Where the shapes lie in a picture of the drawing's extent, as fractions of it: the screen
# shows the extent from the first rectangle's left side (256) to the last one's right side (843)
# and from the rectangles' tops (247) to the circle's bottom (602); the clicks are moved to the
# step, which puts the circle's centre at (363, 531) and its radius at 71. Each place is a box well inside a body, or well clear of every shape.
place() {
  awk -v l="$1" -v t="$2" -v r="$3" -v b="$4" \
    'BEGIN { printf "%.4f %.4f %.4f %.4f", (l - 256) / 587, (t - 247) / 355, (r - l) / 587, (b - t) / 355 }'
}
check_picture() {
  local png=$1 what=$2 d
  # Inside the graduated rectangle, the pattern rectangle and the graduated circle: ink.
  for body in "graduated rectangle:290 280 380 350" "pattern rectangle:540 280 630 350" \
    "graduated circle:333 501 393 561"; do
    # shellcheck disable=SC2046,SC2086
    d=$(darkest "$png" $(place ${body#*:}))
    awk -v d="$d" 'BEGIN { exit !(d < 0.9) }' || fail "$what draws nothing inside the ${body%%:*} ($d)"
  done
  # Inside the empty rectangle, between the rectangles and in the corners of the circle's box
  # outside the circle: paper.
  for clear in "empty rectangle:750 280 810 350" "gap between the rectangles:440 270 480 360" \
    "circle's top left corner:293 461 303 471" "circle's top right corner:423 461 433 471" \
    "circle's bottom left corner:293 591 303 601" "circle's bottom right corner:423 591 433 601"; do
    # shellcheck disable=SC2046,SC2086
    d=$(darkest "$png" $(place ${clear#*:}))
    awk -v d="$d" 'BEGIN { exit !(d > 0.95) }' || fail "$what draws ink in the ${clear%%:*} ($d)"
  done
  # The drawing has greys, black and blue only: a green pixel is a painted body's key colour
  # showing at the edge of its shape.
  d=$(convert "$png" -fx 'g - max(r, b) > 0.3 ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:)
  [ "$d" = 0 ] || fail "$what shows $d pixels of a body's key colour"
}
check_picture "$work/drawn.png" "the drawing's own picture"
for kind in emf wmf; do
  check_picture "$work/imported-$kind.png" "the $kind file read back alone"
  HOME=$work inkscape "$work/fills.$kind" --export-type=png --export-filename="${out%.png}-inkscape-$kind.png" \
    --export-width=650 --export-background=white --export-background-opacity=1 >/dev/null 2>&1 ||
    fail "Inkscape could not read the exported $kind file"
  check_picture "${out%.png}-inkscape-$kind.png" "Inkscape's picture of the $kind file"
done
# A renderer of Windows metafiles alone (libwmf's), where it is installed.
if command -v wmf2gd >/dev/null; then
  wmf2gd -t png --maxwidth=650 --maxheight=650 --maxpect -o "${out%.png}-libwmf.png" "$work/fills.wmf" >/dev/null 2>&1 ||
    fail "libwmf could not read the exported wmf file"
  check_picture "${out%.png}-libwmf.png" "libwmf's picture of the wmf file"
fi
import -window root "$out" 2>/dev/null || true
echo "filled shapes exported as metafiles and read back one at a time; pictures ${out%.png}-*.png"
