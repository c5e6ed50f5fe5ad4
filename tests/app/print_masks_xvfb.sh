#!/usr/bin/env bash
# File > Print PCB in the real program on a virtual display, of a board with a board text on the
# solder side and a pad on both sides. The solder layer's photo mask shows the two letters and
# the pad; the component layer's shows the pad alone: copper on both sides belongs to each mask.
# Pictures of the pages beside the output picture. Skips (77) when the display tools or pdftoppm
# are missing, or when a printer is installed (the pages would not come back as a file).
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

# The mask's name, the presses from "Print graphically" to its choice, and the pieces of ink.
for mask in "solder Down 3" "component Down Down 1"; do
  read -r name presses <<<"${mask% *}"
  want=${mask##* }
  rm -f "$work/print.pdf"
  key alt+f b
  wait_window '^PCB Print Options$' 30 >/dev/null || fail "File > Print PCB showed no options"
  wait_active 'PCB Print Options'
  # shellcheck disable=SC2086
  xdotool key $presses space
  settle
  shot "options-$name"
  xdotool key Return
  print_to_pdf "Print PCB ($name mask)"
  pdftoppm -r 150 -f 1 -l 1 -png "$work/print.pdf" "$work/$name"
  page=$(ls "$work/$name"*.png | head -n 1)
  cp "$page" "${out%.png}-$name.png"
  pieces=$(ink_pieces "$page")
  count=$(grep -c . <<<"$pieces" || true)
  [ "$count" -eq "$want" ] || fail "the $name mask shows $count pieces of ink, not $want:
$pieces"
done

exit_program "$work/report" n
echo "Both masks hold their copper; pages beside $out"
