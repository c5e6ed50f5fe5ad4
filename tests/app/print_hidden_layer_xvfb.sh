#!/usr/bin/env bash
# A layer switched off stays off the paper, in the real program on a virtual display. The board
# opened holds nine pads on the solder side and, on the hidden Make Solder Side layer, a thick
# line 55 mm long standing for the tool paths Make PCB leaves there. File > Print PCB, printed
# graphically to the PDF printer, gives a page with the pads and without the line; so does the
# page File > Print Preview shows. Pictures of the screen, the preview and the page beside the output picture. Skips (77)
# when the display tools or pdftoppm are missing, or when a printer is installed (the page would
# not come back as a file).
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v pdftoppm >/dev/null || exit 77
[ -z "$(lpstat -e 2>/dev/null || true)" ] || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The pads are there (at least eight pieces of ink) and nothing as long and thin as the line:
# a piece more than four times as tall as it is wide. $1 the picture, $2 what it shows.
expect_pads_without_line() {
  local pieces count line
  pieces=$(ink_pieces "$1")
  count=$(grep -c . <<<"$pieces" || true)
  [ "$count" -ge 8 ] || fail "$2 shows $count pieces of ink, not the pads:
$pieces"
  line=$(awk '$2 > 4 * $1' <<<"$pieces")
  [ -z "$line" ] || fail "$2 shows the hidden layer's line (width, height, share inked): $line"
}

cp "$drawing" "$work/board.osd"
start_program "$work/report" "$work/board.osd"
import -window root "$out"

# The board edition prints through File > Print PCB: "Print graphically" has the keys.
rm -f "$work/print.pdf"
key alt+f b
wait_window '^PCB Print Options$' 30 >/dev/null || fail "File > Print PCB showed no options"
wait_active 'PCB Print Options'
xdotool key space
settle
xdotool key Return
print_to_pdf "File > Print PCB"
pdftoppm -r 150 -f 1 -l 1 -png "$work/print.pdf" "$work/page"
page=$(ls "$work"/page*.png | head -n 1)
cp "$page" "${out%.png}-page.png"
expect_pads_without_line "$page" "the printed page"

# The preview's page is the largest white piece of its window; the ink is looked for on it alone,
# once the preview has drawn the pads on it.
key alt+f v
preview=$(wait_window 'Preview' 30) || fail "File > Print Preview showed no preview"
settle
for _ in $(seq 1 $((50 * patience))); do
  import -window "$preview" "$work/preview.png"
  box=$(convert "$work/preview.png" -colorspace Gray -threshold 95% -define connected-components:verbose=true \
    -connected-components 4 null: | awk '$NF == "gray(255)" && $4 > best { best = $4; box = $2 } END { print box }')
  if [ -n "$box" ]; then
    convert "$work/preview.png" -crop "$box" +repage -resize 300% "$work/preview-page.png"
    [ "$(ink_pieces "$work/preview-page.png" | grep -c . || true)" -ge 8 ] && break
  fi
  sleep 0.1
done
cp "$work/preview.png" "${out%.png}-preview.png"
[ -n "$box" ] || fail "the preview shows no page"
expect_pads_without_line "$work/preview-page.png" "the previewed page"
xdotool windowfocus --sync "$preview" 2>/dev/null || true
xdotool key Escape
settle
# Escape closed the preview: the keys reach the drawing again without a click.
wait_state '^keys view$' "after Escape closed the preview the keys reached no drawing" >/dev/null

# The preview's own Close button, the first of its tool bar, closes it too.
key alt+f v
preview=$(wait_window 'Preview' 30) || fail "File > Print Preview showed no preview again"
settle
eval "$(xdotool getwindowgeometry --shell "$preview" | sed 's/^/P/')"
xdotool mousemove $((PX + 18)) $((PY + 16))
settle
click_here 1
for _ in $(seq 1 $((50 * patience))); do
  xdotool search --onlyvisible --name 'Preview' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name 'Preview' >/dev/null 2>&1 && { shot preview-close; fail "the preview's Close button left it open"; }
wait_state '^keys view$' "after Close the keys reached no drawing" >/dev/null

exit_program "$work/report" n
echo "The hidden layer stayed off the printed and the previewed page; pictures beside $out"
