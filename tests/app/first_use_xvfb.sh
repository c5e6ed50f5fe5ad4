#!/usr/bin/env bash
# A new user's first board, with no prepared file: the program starts with a new drawing,
# the top area's layer box makes Board Profile the current layer for the connected-lines tool, a
# closed outline of connected lines is drawn on it with the mouse, and File > Make PCB... writes the component side's job to a file.
# The job must trace the outline: a pen-up move to its first corner and pen-down moves round it.
# Pictures of every step go beside the first one. Skips (77) when the virtual display tools are
# missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

step() { import -window root "${out%.png}-$1.png"; }

start_program "$work/report"
step 1-new

# The outline: connected lines round a rectangle, closed on the first corner, ended with the
# right button.
read -r _ bx by bw bh < <(popups | awk '$2 < 20' | sort -k5 -n -r | head -n 1) ||
  fail "the Draw/Edit tool box is not on the screen"
cell=27
lx=$((bx + 1 + cell + cell / 2))
ly=$((by + 9 + 5 * cell + cell / 2))
hold_for_flyout "$lx" "$ly" $((bx + bw)) || fail "holding the line button opened no fly-out"
read -r _ fx fy _ fh <<<"$flyout"
xdotool mousemove $((fx + 1 + cell + cell / 2)) $((fy + fh / 2))
settle
xdotool mouseup 1
settle
eval "$(xdotool getwindowgeometry --shell "$window")"
# The layer box of the top area offers the layers the tool draws on; typing the name's start
# finds Board Profile.
xdotool mousemove $((X + 575)) $((Y + 71))
settle
click_here 1
xdotool type --delay 50 "Board"
xdotool key Return
settle
step 2-layer-box
ask_state | grep -qx 'layerbox Board Profile' || fail "the layer box did not take Board Profile: $(ask_state | grep '^layerbox')"
for p in "300 250" "700 250" "700 500" "300 500" "300 250"; do
  read -r px py <<<"$p"
  xdotool mousemove $((X + px)) $((Y + py))
  settle
  click_here 1
done
click_here 3
step 3-outline

# File > Make PCB...: the edition's board plotter writing to a file, component side only.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+f
settle
xdotool key k
wait_window '^Make PCB$' >/dev/null || fail "File > Make PCB... showed no output dialog"
settle
xdotool key alt+Down
settle
xdotool type --delay 30 "Roland DXY-880"
settle
xdotool key Return
settle
xdotool key Tab Tab Tab space
settle
xdotool key Tab Down space
settle
step 4-make-pcb
before=$(popups | cut -d' ' -f1)
xdotool key Return
question=""
for _ in $(seq 1 100); do
  question=$(popups | cut -d' ' -f1 | grep -v -x -F -f <(printf '%s\n' $before) | tail -n 1 || true)
  [ -n "$question" ] && ! xdotool getwindowname "$question" | grep -q '^Make PCB$' && break
  question=""
  if wait_window '^Cannot proceed$' 1 1 >/dev/null; then
    step 5-failed
    fail "Make PCB found nothing on the board profile: the outline is not on the Board Profile layer"
  fi
  sleep 0.1
done
[ -n "$question" ] || fail "Output asked nothing about the component side"
settle
step 5-question
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key y
target=$work/board.plt
give_output_file "$target" "Yes to the component side"
step 6-made
exit_program "$work/report" n

echo "output file $target:"
head -c 2000 "$target"; echo
job=$(tr -d '\r' <"$target")
# The outline is a pen-up move to a corner and four pen-down moves round a rectangle back to it.
moves=$(grep -oE 'P[UD]-?[0-9]+,-?[0-9]+' <<<"$job" || true)
pu=$(grep -c '^PU' <<<"$moves" || true)
pd=$(grep -c '^PD' <<<"$moves" || true)
[ "$pu" -ge 1 ] || fail "the job has no pen-up move"
[ "$pd" -ge 4 ] || fail "the job draws fewer than four sides"
first=$(grep -m1 '^PU' <<<"$moves"); first=${first#PU}
last=$(grep '^PD' <<<"$moves" | tail -n 1); last=${last#PD}
[ "$first" = "$last" ] || fail "the outline in the job is not closed ($first, $last)"
xs=$(grep '^PD' <<<"$moves" | sed 's/^PD//' | cut -d, -f1 | sort -u | wc -l)
ys=$(grep '^PD' <<<"$moves" | sed 's/^PD//' | cut -d, -f2 | sort -u | wc -l)
[ "$xs" -eq 2 ] && [ "$ys" -eq 2 ] || fail "the outline in the job is not the drawn rectangle"
if command -v hp2xx >/dev/null; then
  hp2xx -q -m png -f "$work/job.png" "$target" >/dev/null 2>&1 || fail "the HP-GL reader refused the job"
fi
echo "a first board made from a new drawing; pictures ${out%.png}-*.png"
