#!/usr/bin/env bash
# File > Print PCB in the real program on a virtual display, of a board that holds every pad kind,
# turned and not, on the solder side. Printed graphically and as the solder layer's photo mask to
# the PDF printer, each page shows the nine pads as nine pieces of ink, and every pad is solid
# copper: it inks at least about a round pad's share of its box (0.785), where an outline round
# an empty middle inks far less. Pictures of the pages beside the output picture. Skips (77) when
# the display tools or pdftoppm are missing, or when a printer is installed (the pages would not
# come back as a file).
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v pdftoppm >/dev/null || exit 77
[ -z "$(lpstat -e 2>/dev/null || true)" ] || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

cp "$drawing" "$work/board.osd"
start_program "$work/report" "$work/board.osd"
import -window root "$out"

for choice in graphically mask; do
  rm -f "$work/print.pdf"
  key alt+f b
  wait_window '^PCB Print Options$' 30 >/dev/null || fail "File > Print PCB showed no options"
  wait_active 'PCB Print Options'
  # "Print graphically" has the keys; the solder layer's photo mask is the choice below it.
  if [ "$choice" = mask ]; then xdotool key Down space; else xdotool key space; fi
  settle
  shot "options-$choice"
  xdotool key Return
  print_to_pdf "Print PCB ($choice)"
  pdftoppm -r 150 -f 1 -l 1 -png "$work/print.pdf" "$work/$choice"
  page=$(ls "$work/$choice"*.png | head -n 1)
  cp "$page" "${out%.png}-$choice.png"
  pieces=$(ink_pieces "$page")
  count=$(grep -c . <<<"$pieces" || true)
  [ "$count" -eq 9 ] || fail "printed $choice, the page shows $count pieces of ink, not the nine pads:
$pieces"
  thin=$(awk '$3 < 0.72' <<<"$pieces")
  [ -z "$thin" ] || fail "printed $choice, pads are outlines, not solid copper (width, height, share inked):
$thin"
done

exit_program "$work/report" n
echo "Every pad kind printed solid, graphically and on the solder mask; pages beside $out"
