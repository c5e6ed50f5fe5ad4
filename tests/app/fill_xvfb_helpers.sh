# Sourced by the fill scripts after xvfb_common.sh, once the frame's place is in X and Y: clicks
# at window places, the rectangle tool, and the dialogs of the Setup menu found by their title.

click_at() { at "$1" "$2"; click_here 1; }

# Draw > Drawing Tools > the item of the key.
choose_drawing_tool() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 164)) $((Y + 8)); click_here 1
  xdotool key t
  settle
  xdotool key "$1"
  settle
}

# Clicks at two window places, each reached from a little way off.
click_two_places() {
  for p in "$1 $2" "$3 $4"; do
    read -r px py <<<"$p"
    xdotool mousemove $((X + px - 6)) $((Y + py - 4))
    settle
    click_at "$px" "$py"
  done
}

# Draw > Drawing Tools > Rectangle, two corners (window places).
draw_rectangle() { choose_drawing_tool e; click_two_places "$@"; }

# Draw > Drawing Tools > Circle, Centre and Point, the centre and a point (window places).
draw_circle() { choose_drawing_tool p; click_two_places "$@"; }

# Sets DX, DY, DW, DH to the place of the window D.
dialog_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$D" | sed 's/^X=/DX=/; s/^Y=/DY=/; s/^WIDTH=/DW=/; s/^HEIGHT=/DH=/')"
}

# Setup > the item's key; waits for the dialog of the title and sets D to it, DX, DY its place.
open_setup_dialog() {
  local key=$1 title=$2
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+s
  settle
  xdotool key "$key"
  D=""
  for _ in $(seq 1 50); do
    D=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | tail -n 1 || true)
    [ -n "$D" ] && break
    sleep 0.1
  done
  [ -n "$D" ] || fail "Setup > $title showed no dialog"
  settle
  dialog_geometry
  echo "dialog $D at $DX,$DY size ${DW}x$DH" >&2
}
# A click inside the dialog, at a place of its client area.
dclick() { xdotool mousemove $((DX + $1)) $((DY + $2)); settle; click_here 1; }
dshot() { import -window root -crop "${DW}x${DH}+${DX}+${DY}" +repage "${out%.png}-$1.png"; }
# Presses OK by its key and waits for the dialog to go.
dialog_ok() {
  xdotool key Return
  for _ in $(seq 1 30); do xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "$1 did not close on OK"
}

# The kind radios of the fill dialog sit in the "Fill Type" box at its top left, two to a line
# in their order; choosing one gives the dialog the size of that kind's page.
FILL_TYPE_LEFT=${FILL_TYPE_LEFT:-30}
FILL_TYPE_TOP=${FILL_TYPE_TOP:-49}
FILL_TYPE_STEP=${FILL_TYPE_STEP:-27}
FILL_TYPE_COLUMN=${FILL_TYPE_COLUMN:-74}
choose_fill_kind() {
  dclick $((FILL_TYPE_LEFT + $1 % 2 * FILL_TYPE_COLUMN)) $((FILL_TYPE_TOP + $1 / 2 * FILL_TYPE_STEP))
  settle
  dialog_geometry
}

# Setup > Fill Style... with the fill kind of the index, for what is selected or drawn next.
fill_selected() {
  open_setup_dialog f "Fill Settings"
  choose_fill_kind "$1"
  dialog_ok "Fill Settings"
  settle
}
