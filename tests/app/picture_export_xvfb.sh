#!/usr/bin/env bash
# Pictures exported at a chosen resolution, in the real program on a virtual X display: two lines
# drawn, then File > Export File as PNG, JPEG, BMP and TIFF with 300 DPI typed into the Export
# Bitmap dialog. Each file must say 300 dots per inch, so that a reader sizing the picture by it
# shows the drawing at its size, and hold that many pixels for the drawing's width. Skips (77)
# when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v identify >/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

start_program "$work/report"
draw_connected_lines
settle

export_picture() {
  local file=$1 dialog
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key e
  wait_window '^Export File$|^Save As$|^Export$' 50 0.1 >/dev/null || fail "File > Export File showed no file dialog"
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$file"
  xdotool key Return
  dialog=$(wait_window '^Export Bitmap$' 50 0.1) || fail "the Export Bitmap dialog did not appear for $file"
  settle
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  # The resolution's box has the keys first.
  xdotool key ctrl+a
  xdotool type --delay 20 300
  settle
  import -window root "${out%.png}-dialog.png"
  xdotool key Return
  for _ in $(seq 1 100); do [ -s "$file" ] && break; sleep 0.1; done
  [ -s "$file" ] || fail "no picture was written to $file"
  settle
}
for kind in png jpg bmp tif; do
  export_picture "$work/drawing.$kind"
done
exit_program "$work/report" n

width=""
for kind in png jpg bmp tif; do
  dpi=$(identify -units PixelsPerInch -format '%x' "$work/drawing.$kind" | head -n 1)
  awk -v d="$dpi" 'BEGIN { exit !(d > 299.5 && d < 300.5) }' || fail "the $kind picture says $dpi dots per inch, not 300"
  w=$(identify -format '%w' "$work/drawing.$kind" | head -n 1)
  [ -z "$width" ] && width=$w
  [ "$w" = "$width" ] || fail "the $kind picture is $w pixels wide, the others $width"
done
cp "$work/drawing.png" "$out"
echo "pictures exported at 300 dots per inch, $width pixels wide; picture $out"
