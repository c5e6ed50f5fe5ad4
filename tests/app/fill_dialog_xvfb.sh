#!/usr/bin/env bash
# The fill settings dialog in the real program on a virtual X display, driven like a user: a
# rectangle is drawn and selected, Setup > Fill Style... gives it each kind of fill in turn
# (solid, hatch, graduated with an added colour stop and a custom blend marker, texture, pattern),
# Setup > Line Style... gives it a thick line; the last fill change is undone, the drawing saved,
# the program left and started again with the file. The report must show the rectangle with the
# pattern fill it had before the undone change and the thick line. Pictures of every page and of
# the drawing are kept beside $2. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_ATTRIBUTES=1

at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.2; }
click_at() { at "$1" "$2"; xdotool click 1; sleep 0.4; }
shot() { import -window root "${out%.png}-$1.png"; }

# Draw > Drawing Tools > Rectangle, two corners.
draw_rectangle() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 164)) $((Y + 8)) click 1
  sleep 0.4
  xdotool key t
  sleep 0.4
  xdotool key e
  sleep 0.5
  for p in "250 250" "420 380"; do
    read -r px py <<<"$p"
    xdotool mousemove $((X + px - 6)) $((Y + py - 4))
    sleep 0.1
    click_at "$px" "$py"
  done
}

# Setup > the item's key; waits for the dialog of the title and sets D to it, DX, DY its place.
open_setup_dialog() {
  local key=$1 title=$2
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+s
  sleep 0.4
  xdotool key "$key"
  D=$(wait_window "^$title\$" 50 0.1) || fail "Setup > $title showed no dialog"
  sleep 0.8
  eval "$(xdotool getwindowgeometry --shell "$D" | sed 's/^X=/DX=/; s/^Y=/DY=/; s/^WIDTH=/DW=/; s/^HEIGHT=/DH=/')"
}
# A click inside the dialog, at a place of its client area.
dclick() { xdotool mousemove $((DX + $1)) $((DY + $2)); sleep 0.2; xdotool click 1; sleep 0.5; }
dshot() { import -window "$D" "${out%.png}-$1.png"; }
# Presses OK by its key and waits for the dialog to go.
dialog_ok() {
  xdotool key Return
  for _ in $(seq 1 30); do xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "$1 did not close on OK"
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"
draw_rectangle
# Select Objects, then the rectangle by a click on its left side.
xdotool key F9
sleep 0.5
click_at 250 315
shot selected

# The kind radios sit in the "Fill Type" box at the dialog's top left, one line apart.
radio_y() { echo $((FILL_TYPE_TOP + $1 * FILL_TYPE_STEP)); }
FILL_TYPE_LEFT=${FILL_TYPE_LEFT:-42}
FILL_TYPE_TOP=${FILL_TYPE_TOP:-65}
FILL_TYPE_STEP=${FILL_TYPE_STEP:-27}

for kind in 1 2 3 4 5; do
  name=(none solid hatch graduated texture pattern)
  open_setup_dialog f "Fill Settings"
  dclick "$FILL_TYPE_LEFT" "$(radio_y "$kind")"
  sleep 0.5
  dshot "page-${name[$kind]}"
  if [ "$kind" = 3 ]; then
    graduated_steps
  fi
  dialog_ok "Fill Settings"
  sleep 0.8
  shot "drawing-${name[$kind]}"
done
