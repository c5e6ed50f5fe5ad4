#!/usr/bin/env bash
# Imports a DXF file in the real program on a virtual X display (File > Import File, the path
# typed into the file dialog, the DXF import options confirmed), checks what arrived, imports a
# second one in metres holding kinds the program does not read (their warning answered), then
# exports the drawing with File > Export File as DXF and has ezdxf open and audit what was
# written.
# Skips (77) when the virtual display tools or ezdxf are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -c 'import ezdxf' 2>/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

drawing=$work/parts.dxf
exported=$work/exported.dxf
# A plate outline, a hole, a slot end and a label, in millimetres.
/usr/bin/python3 - "$drawing" <<'PY'
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.header['$INSUNITS'] = 4
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (80, 0), (80, 50), (0, 50)], close=True)
msp.add_circle((20, 25), 8)
msp.add_arc((60, 25), 10, 270, 90)
msp.add_line((50, 15), (60, 15))
msp.add_text('PLATE', dxfattribs={'height': 5, 'insert': (30, 40)})
doc.saveas(sys.argv[1])
PY
# A site plan in metres: a 10 m line, with a note and a hatch the program does not read.
site=$work/site.dxf
/usr/bin/python3 - "$site" <<'PY'
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.header['$INSUNITS'] = 6
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0))
msp.add_mtext('NOTE', dxfattribs={'insert': (0, 1), 'char_height': 0.5})
hatch = msp.add_hatch(color=3)
hatch.paths.add_polyline_path([(0, -1), (2, -1), (2, -2)], is_closed=True)
doc.saveas(sys.argv[1])
PY

start_program "$work/report"

key() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key "$@"; settle; }
key alt+f
key i
wait_window '^Import File$' 50 0.1 >/dev/null || fail "File > Import File showed no file dialog"
settle
xdotool key ctrl+a
xdotool type --delay 20 "$drawing"
xdotool key Return
options=$(wait_window '^DXF Import Setup$' 50 0.1) || fail "the DXF import options did not appear"
settle
# The file is in millimetres: the "mm" choice beside "inch".
xdotool mousemove --window "$options" 224 75; click_here 1
import -window root "${out%.png}-options.png"
xdotool windowfocus --sync "$options" 2>/dev/null || true
xdotool key Return
settle
import -window root "$out"
# What came in stays selected under the selection tool, whose prompt and help show; the
# dialog's "Select file" and the command's help are gone.
ask_state >"$work/imported"
grep -qx 'selected 1' "$work/imported" && grep -qx 'tool 33160' "$work/imported" &&
  grep -qx 'prompt Select object(s)/transform/edit' "$work/imported" && grep -qx 'help 33160' "$work/imported" ||
  fail "after the import: $(grep -E '^(tool|prompt|help|selected) ' "$work/imported" | tr '\n' ' ')"

# The site plan: what was left out is told by kind and number; continuing keeps the line.
key alt+f
key i
wait_window '^Import File$' 50 0.1 >/dev/null || fail "File > Import File showed no file dialog"
settle
xdotool key ctrl+a
xdotool type --delay 20 "$site"
xdotool key Return
options=$(wait_window '^DXF Import Setup$' 50 0.1) || fail "the DXF import options did not appear"
settle
xdotool windowfocus --sync "$options" 2>/dev/null || true
xdotool key Return
warning=$(wait_window '^IMPORT WARNING!$' 50 0.1) || fail "the import did not say what it left out"
settle
import -window root "${out%.png}-left-out.png"
xdotool windowfocus --sync "$warning" 2>/dev/null || true
xdotool key Return
settle

key alt+f
key e
wait_window '^Export File$|^Save As$|^Export$' 50 0.1 >/dev/null || fail "File > Export File showed no file dialog"
settle
xdotool key ctrl+a
xdotool type --delay 20 "$exported"
xdotool key Return
options=$(wait_window '^DXF Export$' 50 0.1) || fail "the DXF export options did not appear"
settle
import -window root "${out%.png}-export-options.png"
xdotool windowfocus --sync "$options" 2>/dev/null || true
xdotool key Return
for _ in $(seq 1 50); do [ -s "$exported" ] && break; sleep 0.1; done
[ -s "$exported" ] || fail "no DXF file was written"
settle
exit_program "$work/report" n

grep -v '^\(shapes\|selected\|grid\|sheet\) ' "$work/report" > "$work/shapes"
[ -s "$work/shapes" ] || fail "the import added nothing"
grep -q "^other CGroup" "$work/shapes" || fail "the import did not arrive as one group"
cp "$exported" "${out%.png}.dxf"
/usr/bin/python3 - "$exported" <<'PY' || fail "ezdxf found faults in the exported file"
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
if auditor.has_errors:
    sys.exit('audit errors: %s' % [str(e) for e in auditor.errors])
kinds = sorted({e.dxftype() for e in doc.modelspace()})
# The hole comes back as a circle of radius 8 and the slot end as an arc of radius 10, 40 mm
# to its right (the import centred the drawing in the window).
circles = [e for e in doc.modelspace() if e.dxftype() == 'CIRCLE']
arcs = [e for e in doc.modelspace() if e.dxftype() == 'ARC']
if len(circles) != 1 or len(arcs) != 1:
    sys.exit('not one circle and one arc among %s' % kinds)
c, a = circles[0].dxf, arcs[0].dxf
if abs(c.radius - 8) > 1e-6 or abs(a.radius - 10) > 1e-6:
    sys.exit('radii %g and %g, not 8 and 10' % (c.radius, a.radius))
if abs(a.center.x - c.center.x - 40) > 1e-6 or abs(a.center.y - c.center.y) > 1e-6:
    sys.exit('the arc is not 40 mm right of the circle: %s %s' % (c.center, a.center))
# The site plan's 10 m line is 10,000 mm long.
lengths = [round((e.dxf.end - e.dxf.start).magnitude, 6) for e in doc.modelspace() if e.dxftype() == 'LINE']
if 10000.0 not in lengths:
    sys.exit('no line of 10,000 mm among %s' % lengths)
PY
echo "DXF imported and exported; pictures $out ${out%.png}-options.png ${out%.png}-export-options.png"
