#!/usr/bin/env bash
# File > Print Setup in the real program on a virtual display: the page setup of the run's
# printer (a PDF printer when none is installed) opens, is pictured and left with OK, and the
# program writes nothing on its output meanwhile. Without a printer OK compares the drawing's
# layout with the page the dialog chose (no warning that no page could be measured), and the
# pages take the paper and orientation the dialog showed. File >
# Print PCB to that PDF printer, as the solder layer's photo mask of a board with one round pad,
# then gives pages of the paper Print Setup showed (A4, or Letter where that is the system's
# paper), upright as it showed them and not turned for the drawing's 4 x 3 in sheet, and the pad
# on the page is solid copper round its hole, not a ring. Skips (77) when the display tools,
# pdfinfo or pdftoppm are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
command -v pdfinfo >/dev/null || exit 77
command -v pdftoppm >/dev/null || exit 77
source "$here/xvfb_common.sh"
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

before=$(wc -l <"$work/program.log")
key alt+f
xdotool key r
settle
wait_window "Setup" 30 >/dev/null || fail "File > Print Setup showed no dialog"
shot dialog
xdotool key Return
settle
if [ -z "$(lpstat -e 2>/dev/null || true)" ]; then
  # Without a printer the page the print goes on is the one Print Setup chose: the drawing's
  # layout is compared with it, never refused as unmeasurable. The drawing keeps its own sheet.
  wait_window '^Information Message$' 5 >/dev/null &&
    fail "OK in Print Setup without a printer said that no page could be measured"
  if question=$(wait_window '^Match current printer\?$' 10); then
    shot question
    xdotool windowfocus --sync "$question" 2>/dev/null || true
    xdotool key n
    settle
  fi
  ask_state | grep -q '^modal .' && fail "OK in Print Setup left a question open"
fi
import -window root "$out"
said=$(tail -n +$((before + 1)) "$work/program.log")
[ -z "$said" ] || fail "Print Setup wrote on the program's output: $said"

if [ -z "$(lpstat -e 2>/dev/null || true)" ]; then
  # One round pad from the board tool box, placed at a point typed into the top area.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 16)) $((Y + 164)); click_here 1
  xdotool mousemove $((X + 73)) $((Y + 74)); click_here 1
  xdotool key ctrl+a
  xdotool type --delay 30 "50mm"
  xdotool key Tab ctrl+a
  xdotool type --delay 30 "40mm"
  xdotool key Return
  settle
  xdotool key Escape
  settle
  shot pad
  key alt+f b
  wait_window '^PCB Print Options$' 30 >/dev/null || fail "File > Print PCB showed no options"
  wait_active 'PCB Print Options'
  # The solder layer's photo mask: the choice below "Print graphically", which has the keys.
  xdotool key Down space
  settle
  shot options
  xdotool key Return
  wait_window '^Print$' 30 >/dev/null || fail "Print PCB showed no print dialog"
  wait_active 'Print'
  shot print
  # The PDF printer writes to the home folder's print.pdf unless told otherwise.
  xdotool key Return
  for _ in $(seq 1 $((100 * patience))); do [ -s "$work/print.pdf" ] && break; sleep 0.1; done
  settle
  size=$(pdfinfo "$work/print.pdf" 2>/dev/null | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v s="$size" 'BEGIN { split(s, p); w = int(p[1] + 0.5); h = int(p[2] + 0.5)
    if (w > h) { t = w; w = h; h = t }
    exit !((w == 595 && h == 842) || (w == 612 && h == 792)) }' ||
    fail "Print PCB wrote pages of ${size:-no} points, not the paper of Print Setup"
  awk -v s="$size" 'BEGIN { split(s, p); exit !(p[1] < p[2]) }' ||
    fail "Print PCB wrote pages of $size points on their side, where Print Setup showed them upright"
  pdftoppm -r 300 -f 1 -l 1 -png "$work/print.pdf" "$work/page"
  page=$(ls "$work"/page*.png | head -n 1)
  cp "$page" "${out%.png}-page.png"
  # The pad is the page's only ink: within the box round it, solid copper blackens most of the
  # box, where a ring round an empty middle would blacken a small part of it.
  box=$(convert "$page" -threshold 50% -negate -trim -format '%w %h' info:)
  read -r bw bh <<<"$box"
  [ "${bw:-0}" -gt 20 ] && [ "${bh:-0}" -gt 20 ] || fail "the photo mask shows no pad (ink ${box:-none})"
  # A mask is black: the pad's red would mean the page was printed graphically.
  red=$(convert "$page" -fx 'r > 0.6 && g < 0.4 ? 1 : 0' -format '%[fx:maxima]' info:)
  awk -v r="$red" 'BEGIN { exit !(r < 0.5) }' || fail "Print PCB printed the board graphically, not as the solder mask"
  dark=$(convert "$page" -threshold 50% -negate -trim +repage -format '%[fx:mean]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d > 0.55) }' ||
    fail "the pad on the photo mask is a ring, not solid copper (${dark} of its box inked)"
fi

exit_program "$work/report" n
echo "Print Setup opened and closed quietly, and the mask page follows it; pictures beside $out"
