#!/usr/bin/env bash
# Opens a small drawing in the real program on a virtual X display, chooses File > CNC Output...
# by keys, ticks "Output to file" for the current device, presses Output, answers the file
# dialog with a path in a temporary folder and checks that the file holds the job: the device's
# header and the pen moves of the drawing's line. Saves a picture of the output dialog.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
edition_title='Sarvela|Plenara|Tornela|Minsela|Vinara|Embrosa|Qen|Tracora|Tracora Design|Tracora Make'
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

cp "$drawing" "$work/drawing.osd"
start_program "$work/report" "$work/drawing.osd"
# The board editions leave CNC Output out of their menus and tool bar; they machine through
# Make PCB.
case $edition in
  Tracora*) echo "the $edition edition has no CNC Output command"; exit 77 ;;
esac

# File > CNC Output...
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+f
settle
xdotool key u
dialog=$(wait_window '^CNC Output$') || fail "File > CNC Output... showed no output dialog"
settle

# The edition's current device stays; from the device box, Tools and Change Driver lead to
# "Output to file", which sends any route but the partner program's to a file.
xdotool key Tab Tab Tab space
settle
import -window root "$out"

target=$work/job.nc
xdotool key Return
give_output_file "$target" "Output"
# The run keeps its output options in the drawing, so leaving asks about saving: No.
exit_program "$work/report" n

echo "output file $target:"
head -c 2000 "$target"; echo
# The edition's current device speaks an HP-GL dialect in steps of 0.025 mm: the job starts
# absolute, and the drawing's first line, from (10, 20) to (110, 70) mm, is a pen-up move to its
# start and a pen-down move to its end; the job ends with the pen up.
job=$(tr -d '\r\n' <"$target")
[[ $job == PA\;* ]] || fail "the output does not start with the plotter header"
[[ $job == *PU400,800\;* ]] || fail "the output does not move to the first line's start"
[[ $job == *PD4400,2800\;* ]] || fail "the output does not draw the first line"
[[ $job == *PU\;* ]] || fail "the output does not lift the pen at the end"
echo "CNC output written through the output dialog; picture $out"
