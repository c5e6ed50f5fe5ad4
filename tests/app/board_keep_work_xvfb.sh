#!/usr/bin/env bash
# Work on an opened board is kept, in the real program on a virtual X display. On a board saved
# as .osb that holds a profile and a track on each copper side, three pads are placed; then
# Ctrl+A and the top area's Change Tracks... to 0.3 mm keep every pad: on the screen, in the DXF export and
# in the solder side made by Make PCB, each as it was before the change. Ctrl+A, Delete, Ctrl+S,
# then Ctrl+Z: File > Exit asks to save, Yes writes the undone state, and the board reopened
# holds it. Save As
# of the reopened board given a bare name writes a board (.osb), never a plain drawing.
# Pictures beside $out. Skips (77) when the virtual display tools or ezdxf are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -c 'import ezdxf' 2>/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The pad buttons of the board tool box: round and square.
choose_pad_tool() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  case $1 in
    round) xdotool mousemove $((X + 16)) $((Y + 164)); click_here 1 ;;
    square) xdotool mousemove $((X + 43)) $((Y + 164)); click_here 1 ;;
  esac
  settle
}

# A point typed into the top area's fields: absolute coordinates in millimetres, then Return.
type_point() {
  xdotool mousemove $((X + 73)) $((Y + 74)); click_here 1
  xdotool key ctrl+a
  xdotool type --delay 30 "$1mm"
  xdotool key Tab ctrl+a
  xdotool type --delay 30 "$2mm"
  xdotool key Return
  settle
}

# The solder side's copper in the drawing's view on the screen picture $1, one line per piece:
# the width and height of its box.
copper_pieces() {
  local l t r b
  read -r l t r b < <(ask_state | sed -n 's/^view //p')
  convert "$1" -crop $((r - l))x$((b - t))+$l+$t +repage -fx 'r > 0.7 && g < 0.3 && b < 0.3 ? 0 : 1' \
    -colorspace Gray -threshold 50% -negate -define connected-components:verbose=true -connected-components 8 null: |
    awk '$NF == "gray(255)" && $4 >= 20 { split($2, b, /[x+]/); print b[1], b[2] }' | sort
}

# File > Export File as DXF into $1; prints nothing, fails when no file comes.
export_dxf() {
  key alt+f
  xdotool key e
  wait_window '^Export File$' 50 0.1 >/dev/null || fail "File > Export File showed no file dialog"
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  local options
  options=$(wait_window '^DXF Export$' 50 0.1) || fail "the DXF export options did not appear"
  settle
  xdotool windowfocus --sync "$options" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 1 50); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "no DXF file was written to $1"
  settle
}

# The entities of the DXF file $1, kind and layer, sorted; the paths Make PCB left in the drawing
# (its Make_ layers) are not the board's.
dxf_entities() {
  /usr/bin/python3 - "$1" <<'PY'
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
if doc.audit().has_errors:
    sys.exit('audit errors in %s' % sys.argv[1])
for e in sorted('%s %s' % (e.dxftype(), e.dxf.layer) for e in doc.modelspace() if not e.dxf.layer.startswith('Make_')):
    print(e)
PY
}

# File > Make PCB...: the edition's board plotter, writing the solder side into $1. The first
# time ($2 first) the plotter, the output to a file and the side are chosen; the dialog keeps
# them for the next time.
make_solder_side() {
  key alt+f
  xdotool key k
  wait_window '^Make PCB$' >/dev/null || fail "File > Make PCB... showed no output dialog"
  settle
  if [ "$2" = first ]; then
    xdotool key alt+Down
    settle
    xdotool type --delay 30 "Roland DXY-880"
    settle
    xdotool key Return
    settle
    xdotool key Tab Tab Tab space
    settle
    xdotool key Tab space
    settle
  fi
  local before question=""
  before=$(popups | cut -d' ' -f1)
  xdotool key Return
  for _ in $(seq 1 150); do
    question=$(popups | cut -d' ' -f1 | grep -v -x -F -f <(printf '%s\n' $before) | tail -n 1 || true)
    [ -n "$question" ] && ! xdotool getwindowname "$question" | grep -q '^Make PCB$' && break
    question=""
    sleep 0.1
  done
  [ -n "$question" ] || fail "Output asked nothing about the solder side"
  settle
  xdotool windowfocus --sync "$question" 2>/dev/null || true
  xdotool key y
  give_output_file "$1" "Yes to the solder side"
}

pen_downs() { tr -d '\r' <"$1" | grep -o 'PD' | wc -l; }

board=$work/board.osb
cp "$drawing" "$board"
start_program "$work/report1" "$board"
eval "$(xdotool getwindowgeometry --shell "$window")"
choose_pad_tool round
type_point 30 30
type_point 70 30
choose_pad_tool square
type_point 30 50
key Escape
shot before
pieces_before=$(copper_pieces "${out%.png}-before.png")
[ -n "$pieces_before" ] || fail "no solder side copper on the screen before the change"
export_dxf "$work/before.dxf"
make_solder_side "$work/before.plt" first

# Ctrl+A, then the top area's Change Tracks... (second row, beside Change Drawing...) to 0.3 mm.
key ctrl+a
xdotool mousemove $((X + 638)) $((Y + 96))
click_here 1
wait_modal_keys "the top area's Change Tracks... showed no dialog" >/dev/null
xdotool key ctrl+a
xdotool type --delay 30 "0.3mm"
xdotool key Return
settle
key Escape
shot after
pieces_after=$(copper_pieces "${out%.png}-after.png")
# The thinner track still joins its two round pads: the pieces keep their boxes, set by the pads.
[ "$pieces_after" = "$pieces_before" ] ||
  fail "the copper on the screen changed with the tracks' width: before
$pieces_before
after
$pieces_after"
export_dxf "$work/after.dxf"
diff <(dxf_entities "$work/before.dxf") <(dxf_entities "$work/after.dxf") >&2 ||
  fail "the DXF export lost or gained entities with the tracks' width"
make_solder_side "$work/after.plt" again
downs_before=$(pen_downs "$work/before.plt")
downs_after=$(pen_downs "$work/after.plt")
[ "$downs_after" -gt 20 ] && [ $((downs_after * 2)) -gt "$downs_before" ] ||
  fail "Make PCB after the change cuts $downs_after times where it cut $downs_before before"

# Everything deleted and saved, then the deletion undone: leaving asks, and Yes writes the board
# back whole.
key ctrl+a
key Delete
key ctrl+s
for _ in $(seq 1 50); do cmp -s "$board" "$drawing" || break; sleep 0.1; done
cmp -s "$board" "$drawing" && fail "Ctrl+S wrote nothing"
settle
cp "$board" "$work/emptied.osb"
key ctrl+z
exit_program "$work/report1" y
cmp -s "$board" "$work/emptied.osb" && fail "Exit after Ctrl+Z asked nothing or saved the state before the undo"
shapes=$(sed -n 's/^shapes //p' "$work/report1")
[ "${shapes:-0}" -gt 0 ] || fail "Ctrl+Z did not bring the deleted shapes back"

# Reopened: the undone (wide) tracks, the pads, and Save As proposes a board.
start_program "$work/report2" "$board"
eval "$(xdotool getwindowgeometry --shell "$window")"
shot reopened
pieces_reopened=$(copper_pieces "${out%.png}-reopened.png")
[ "$pieces_reopened" = "$pieces_before" ] || fail "the reopened board does not show the undone state"
key alt+f
xdotool key a
wait_window '^Save As$' 50 0.1 >/dev/null || fail "File > Save As showed no save dialog"
for _ in $(seq 1 $((50 * patience))); do
  [ "$(xdotool getwindowfocus 2>/dev/null || true)" != "$window" ] && break
  sleep 0.1
done
settle
xdotool key ctrl+a
xdotool type --delay 20 "$work/copy"
xdotool key Return
for _ in $(seq 1 50); do [ -s "$work/copy.osb" ] || [ -s "$work/copy.osd" ] && break; sleep 0.1; done
[ -s "$work/copy.osd" ] && fail "Save As of an opened board wrote a plain drawing (.osd)"
[ -s "$work/copy.osb" ] || fail "Save As of an opened board wrote no board (.osb)"
settle
import -window root "$out"
exit_program "$work/report2" n
[ "$(sed -n 's/^shapes //p' "$work/report2")" = "$shapes" ] || fail "the reopened board does not hold the $shapes shapes the undo brought back"
echo "pads kept through Change Tracks (screen, DXF, Make PCB), Undo after Save asked to save, Save As kept the board type; pictures beside $out"
