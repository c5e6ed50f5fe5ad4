#!/usr/bin/env bash
# File > Print Setup in the real program on a virtual display: the page setup of the run's
# printer (a PDF printer when none is installed) opens, is pictured and cancelled, and the
# program writes nothing on its output meanwhile. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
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

exit_program "$work/report" n
echo "Print Setup opened and closed quietly; pictures beside $out"
