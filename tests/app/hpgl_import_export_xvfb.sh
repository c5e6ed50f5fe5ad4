#!/usr/bin/env bash
# Imports an HP-GL plot file in the real program on a virtual X display (File > Import File,
# the path typed into the file dialog, the HP-GL import options confirmed, the warning about the
# command left out answered), checks that its shapes arrive as one group and show on the screen,
# then exports the drawing as HP-GL with File > Export File and has an independent reader
# (hp2xx) render what was written.
# Skips (77) when the virtual display tools or hp2xx are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v hp2xx >/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

plot=$work/square.plt
# A square from the origin, a circle and a label; an arc with the pen up, which only moves the
# pen (it would reach 50 mm left of the square), and an encoded polyline, which is not read.
printf 'IN;SP1;PU0,0;PD2000,0,2000,2000,0,2000,0,0;PU1000,1000;CI600;PU0,0;AA-1000,0,180;PE7<=B?;SP2;PU0,2400;LBPLOT\003;' >"$plot"
exported=$work/exported.plt

start_program "$work/report"

key() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key "$@"; settle; }
key alt+f
key i
wait_window '^Import File$' 50 0.1 >/dev/null || fail "File > Import File showed no file dialog"
settle
xdotool key ctrl+a
xdotool type --delay 20 "$plot"
xdotool key Return
options=$(wait_window '^HPGL Import Setup$' 50 0.1) || fail "the HP-GL import options did not appear"
settle
import -window root "${out%.png}-options.png"
xdotool windowfocus --sync "$options" 2>/dev/null || true
xdotool key Return
# The polyline left out is told once, at the end; continuing keeps what was read.
warning=$(wait_window '^IMPORT WARNING!$' 50 0.1) || fail "the import did not say that a command was left out"
settle
import -window root "${out%.png}-warning.png"
xdotool windowfocus --sync "$warning" 2>/dev/null || true
xdotool key Return
settle
import -window root "$out"

key alt+f
key e
wait_window '^Export File$|^Save As$|^Export$' 50 0.1 >/dev/null || fail "File > Export File showed no file dialog"
type_file_name "$exported" "no HP-GL file was written"
exit_program "$work/report" n

grep -qx 'shapes 1' "$work/report" || fail "the import did not give one group"
grep -q '^other CGroup' "$work/report" || fail "the imported shapes are not grouped"
[ "$(head -c 3 "$exported")" = "PA;" ] || fail "the exported file does not start with PA;"
# The pen is put up at the first point before it draws, wherever the plotter left it.
grep -Eq '^PA;SP[0-9]+;PU-?[0-9]+,-?[0-9]+;PD' "$exported" || fail "the export does not move to its first point: $(head -c 40 "$exported")"
# Everything drawn lies within the square and its label: the arc the pen went along up drew nothing.
width=$(tr ';' '\n' <"$exported" | sed -n 's/^P[UD]\(-\?[0-9]*\),.*/\1/p' | sort -n | sed -n '1p;$p' | tr '\n' ' ' |
  awk '{ print ($2 - $1) / 40 }')
awk -v w="$width" 'BEGIN { exit !(w > 45 && w < 60) }' || fail "the export spans $width mm across, not the square's 50"
hp2xx -q -t -m png -f "${out%.png}-hp2xx.png" "$exported" >/dev/null 2>&1 || fail "hp2xx could not read the exported file"
echo "HP-GL imported and exported; pictures $out ${out%.png}-options.png ${out%.png}-hp2xx.png"
