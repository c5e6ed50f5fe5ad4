#!/usr/bin/env bash
# Imports an enhanced and a Windows metafile in the real program on a virtual X display (File >
# Import File, the path typed into the file dialog, the import options confirmed), checks that
# each arrives as one group and shows on the screen, then exports the drawing as a Windows
# metafile with File > Export File and has independent renderers (wmf2gd, wmf2svg) draw what was
# written.
# Skips (77) when the virtual display tools or libwmf's tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v wmf2gd >/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

emf=$work/shapes.emf
wmf=$work/shapes.wmf
exported=$work/exported.wmf
/usr/bin/python3 - "$emf" "$wmf" <<'PY'
import struct, sys
def rec(t, *words):
    return struct.pack('<II', t, 8 + 4 * len(words)) + struct.pack('<%dI' % len(words), *[w & 0xFFFFFFFF for w in words])
# Enhanced: a 60 x 40 mm frame, a blue pen, a red rectangle, an outlined ellipse, a zigzag and a
# Bezier.
records = [
    rec(17, 8), rec(9, 6000, 4000), rec(11, 227, 151),
    rec(38, 1, 0, 30, 0, 0xFF0000), rec(37, 1),
    rec(39, 2, 0, 0x0000FF, 0), rec(37, 2),
    rec(43, 200, 200, 2600, 1800),
    rec(37, 0x80000005), rec(42, 3000, 200, 5800, 1800),
    rec(4, 0, 0, 0, 0, 4, 200, 3800, 1500, 2200, 2800, 3800, 4100, 2200),
    rec(2, 0, 0, 0, 0, 4, 4400, 3800, 4800, 2000, 5400, 3800, 5800, 2200),
]
body = b''.join(records)
eof = struct.pack('<IIIII', 14, 20, 0, 16, 20)
size = 88 + len(body) + len(eof)
header = struct.pack('<II4i4iIIIIHHIIIiiii', 1, 88, 0, 0, 227, 151, 0, 0, 6000, 4000,
                     0x464D4520, 0x10000, size, len(records) + 2, 3, 0, 0, 0, 0, 960, 960, 254, 254)
open(sys.argv[1], 'wb').write(header + body + eof)
# Windows: a green triangle and an ellipse in 0.01 mm units, y down.
def wrec(f, *words):
    return struct.pack('<IH', 3 + len(words), f) + struct.pack('<%dH' % len(words), *[w & 0xFFFF for w in words])
wrecords = b''.join([
    wrec(0x0103, 8), wrec(0x020C, 4000, 6000),
    wrec(0x02FA, 0, 20, 0, 0, 0), wrec(0x012D, 0),
    wrec(0x02FC, 0, 0xC000, 0, 0), wrec(0x012D, 1),
    wrec(0x0324, 3, 500, 3500, 2500, 500, 4500, 3500),
    wrec(0x0418, 3500, 5500, 1500, 3500),
    wrec(0x0000),
])
words = (18 + len(wrecords)) // 2
open(sys.argv[2], 'wb').write(struct.pack('<HHHIHIH', 1, 9, 0x0300, words, 2, 10, 0) + wrecords)
PY

start_program "$work/report"

key() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key "$@"; settle; }
import_file() {
  key alt+f
  key i
  wait_window '^Import File$' 50 0.1 >/dev/null || fail "File > Import File showed no file dialog"
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  options=$(wait_window '^Import Setup$' 50 0.1) || fail "the metafile import options did not appear for $1"
  settle
  [ -n "${2:-}" ] && import -window root "$2"
  xdotool windowfocus --sync "$options" 2>/dev/null || true
  xdotool key Return
  settle
}
import_file "$emf" "${out%.png}-options.png"
import -window root "${out%.png}-emf.png"
import_file "$wmf"
import -window root "$out"

key alt+f
key e
wait_window '^Export File$|^Save As$|^Export$' 50 0.1 >/dev/null || fail "File > Export File showed no file dialog"
settle
xdotool key ctrl+a
xdotool type --delay 20 "$exported"
xdotool key Return
options=$(wait_window '^Windows Metafile$' 50 0.1) || fail "the metafile export options did not appear"
settle
import -window root "${out%.png}-export-options.png"
xdotool windowfocus --sync "$options" 2>/dev/null || true
xdotool key Return
for _ in $(seq 1 50); do [ -s "$exported" ] && break; sleep 0.1; done
[ -s "$exported" ] || fail "no Windows metafile was written"
settle
exit_program "$work/report" n

grep -qx 'shapes 2' "$work/report" || fail "the two imports did not give two groups"
[ "$(grep -c '^other CGroup' "$work/report")" -ge 2 ] || fail "the imported shapes are not grouped"
[ "$(od -An -tx4 -N4 "$exported" | tr -d ' ')" = "9ac6cdd7" ] || fail "the export is not a placeable metafile"
cp "$exported" "${out%.png}.wmf"
wmf2gd -t png -o "${out%.png}-wmf2gd.png" "$exported" >/dev/null 2>&1 || fail "wmf2gd could not read the exported file"
# wmf2gd leaves ellipses unfilled whoever wrote them; wmf2svg shows both fills.
wmf2svg -o "$work/exported.svg" "$exported" >/dev/null 2>&1 || fail "wmf2svg could not read the exported file"
grep -q 'fill:red' "$work/exported.svg" || fail "the red rectangle lost its fill"
[ "$(grep -c 'fill:limegreen' "$work/exported.svg")" -ge 2 ] || fail "the green triangle and circle lost their fill"
# An enhanced metafile that another program put on the clipboard pastes as one selected group.
if command -v xclip >/dev/null; then
  start_program "$work/report-paste"
  xclip -selection clipboard -t image/x-emf -i "$emf"
  settle
  key ctrl+v
  settle
  import -window root "${out%.png}-pasted.png"
  exit_program "$work/report-paste" n
  grep -qx 'shapes 1' "$work/report-paste" || fail "the metafile on the clipboard did not paste as one group"
  grep -q '^other CGroup' "$work/report-paste" || fail "the pasted metafile is not grouped"
  grep -qx 'selected 1' "$work/report-paste" || fail "the pasted metafile is not selected"
fi
echo "metafiles imported, exported and pasted; pictures ${out%.png}-pasted.png $out ${out%.png}-emf.png ${out%.png}-options.png ${out%.png}-export-options.png ${out%.png}-wmf2gd.png"
