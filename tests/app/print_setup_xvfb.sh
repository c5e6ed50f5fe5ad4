#!/usr/bin/env bash
# File > Print Setup in the real program on a virtual display: the page setup of the run's
# printer (a PDF printer when none is installed) opens, is pictured and cancelled, and the
# program writes nothing on its output meanwhile. File > Print PCB to that PDF printer then
# gives pages of the paper Print Setup showed (A4, or Letter where that is the system's paper,
# turned on its side for the landscape sheet), not of the drawing's 4 x 3 in sheet. Skips (77) when the display tools or
# pdfinfo are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
command -v pdfinfo >/dev/null || exit 77
source "$here/xvfb_common.sh"
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

before=$(wc -l <"$work/program.log")
key alt+f
xdotool key r
settle
wait_window "Setup" 30 >/dev/null || fail "File > Print Setup showed no dialog"
shot dialog
xdotool key Escape
settle
import -window root "$out"
said=$(tail -n +$((before + 1)) "$work/program.log")
[ -z "$said" ] || fail "Print Setup wrote on the program's output: $said"

if [ -z "$(lpstat -e 2>/dev/null || true)" ]; then
  draw_connected_lines
  key alt+f b
  wait_window '^PCB Print Options$' 30 >/dev/null || fail "File > Print PCB showed no options"
  wait_active 'PCB Print Options'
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
fi

exit_program "$work/report" n
echo "Print Setup opened and closed quietly; pictures beside $out"
