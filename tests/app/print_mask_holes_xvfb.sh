#!/usr/bin/env bash
# The solder layer's photo mask of File > Print PCB in the real program on a virtual display, on a
# board with two drilled pads placed by the pad tool, printed once with the pad holes black and
# once yellow on the screen (Setup > Customise > PCB Colours...): the page is black and white
# whatever the screen's hole colour, and both holes are open to the paper. Pictures of the pages
# beside the output picture. Skips (77) when the display tools or pdftoppm are missing, or when a
# printer is installed (the pages would not come back as a file). While PCB Colours is up, the
# prompt lines say what it is for.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v pdftoppm >/dev/null || exit 77
[ -z "$(lpstat -e 2>/dev/null || true)" ] || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

colours_prompt="Set the colours of the board's sides and pad holes"
# Setup > Customise > PCB Colours..., "Pad hole..." and the colour typed as HTML.
choose_hole_colour() {
  local colours
  key alt+s
  xdotool key t
  settle
  xdotool key p
  colours=$(wait_window '^PCB Colour Setup$' 30) || fail "Setup > Customise > PCB Colours... showed no dialog"
  wait_active 'PCB Colour Setup'
  # While the dialog is up the prompt lines say what it is for.
  lines=$(ask_state | grep -E '^(prompt|help|helptext) ')
  grep -qxF "prompt $colours_prompt" <<<"$lines" && grep -qxF "helptext $colours_prompt" <<<"$lines" ||
    fail "PCB Colours showed the prompt lines $(tr '\n' ' ' <<<"$lines")"
  eval "$(xdotool getwindowgeometry --shell "$colours" | sed 's/^/C/')"
  xdotool mousemove $((CX + 71)) $((CY + 125)); click_here 1
  wait_modal_keys "Pad hole... opened no colour dialog" >/dev/null
  xdotool key alt+h ctrl+a
  xdotool type --delay 20 "#$1"
  settle
  xdotool key Return
  wait_active 'PCB Colour Setup'
  xdotool key Return
  settle
  # Closed, it leaves the tool's own prompt lines, not blank ones.
  lines=$(ask_state | grep -E '^(tool|prompt|help) ')
  grep -qx "help $(sed -n 's/^tool //p' <<<"$lines")" <<<"$lines" && ! grep -qx 'prompt ' <<<"$lines" ||
    fail "after PCB Colours the prompt lines are $(tr '\n' ' ' <<<"$lines")"
}

cp "$drawing" "$work/board.osd"
start_program "$work/report" "$work/board.osd"
eval "$(xdotool getwindowgeometry --shell "$window")"
# Two drilled pads from the round pad button of the board tool box, on the empty page right of
# the board's own pads, which have no holes.
xdotool mousemove $((X + 16)) $((Y + 164)); click_here 1
click_at 720 220
click_at 720 400
key Escape
import -window root "$out"

for hole in 000000 FFFF00; do
  choose_hole_colour "$hole"
  shot "screen-$hole"
  [ "$(pixels_of "${out%.png}-screen-$hole.png" "$hole")" -ge 20 ] || fail "the screen does not show the holes in #$hole"
  rm -f "$work/print.pdf"
  key alt+f b
  wait_window '^PCB Print Options$' 30 >/dev/null || fail "File > Print PCB showed no options"
  wait_active 'PCB Print Options'
  # The solder layer's photo mask is the choice below "Print graphically".
  xdotool key Down space
  settle
  xdotool key Return
  print_to_pdf "Print PCB (solder mask, holes #$hole on the screen)"
  pdftoppm -r 300 -f 1 -l 1 -png "$work/print.pdf" "$work/mask-$hole"
  page=$(ls "$work/mask-$hole"*.png | head -n 1)
  cp "$page" "${out%.png}-mask-$hole.png"
  # Black and white: no pixel of any colour, only the greys of the copper's smoothed edges.
  coloured=$(convert "$page" -colorspace HSL -channel G -separate +channel -threshold 30% \
    -format '%[fx:round(mean*w*h)]' info:)
  [ "$coloured" -eq 0 ] || fail "with #$hole holes on the screen the mask holds $coloured coloured pixels"
  # The holes are the paper's own white (every channel light) inside the black copper: pieces of
  # white apart from the paper round the board. A 1 mm hole is some 110 pixels at 300 dpi; a
  # filled hole leaves at most specks at its seam.
  convert "$page" -channel RGB -separate -evaluate-sequence Min -threshold 50% \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk '$NF == "gray(255)" && $1 != "0:" { print $2, $4 }' >"$work/white-$hole"
  holes=$(awk '$2 >= 60' "$work/white-$hole" | wc -l)
  [ "$holes" -eq 2 ] || fail "with #$hole holes on the screen the mask shows $holes open holes, not 2 (white pieces:
$(cat "$work/white-$hole"))"
done

exit_program "$work/report" n
echo "The solder mask is black and white with both holes open, whatever the screen's hole colour; pages beside $out"
