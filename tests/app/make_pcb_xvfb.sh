#!/usr/bin/env bash
# Opens a board drawing whose only shapes are a rectangular outline on the Board Profile layer in
# the real program on a virtual X display, chooses File > Make PCB... by keys, picks
# "Component side only" and "Output to file" for the edition's current device, presses Output,
# answers "Output component side now?" with Yes and the file dialog with a path in a temporary
# folder, and checks that the file holds the job: the profile's moves in the device's language.
# While the question and the file dialog are up, the prompt lines say what they ask; the plot
# file, saved where the user chose, needs no note.
# Then a drawing with nothing on the make layers, its dialog opened with Ctrl+M, reports so once
# and writes nothing.
# Saves pictures of the output dialog and of the question. Skips (77) when the virtual display
# tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The Make PCB dialog of the running program, opened by keys from the File menu or, with an
# argument, by the command's shortcut.
open_make_pcb() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  if [ -n "${1:-}" ]; then
    xdotool key "$1"
  else
    xdotool key alt+f
    settle
    xdotool key k
  fi
  dialog=$(wait_window '^Make PCB$') || fail "File > Make PCB... showed no output dialog"
  settle
}

# The edition's board plotter, writing to a file, for the component side.
choose_plotter_component_side() {
  # The edition's catalogue has board plotters: the device box's list finds one as it is typed.
  # Choosing a device clears "Output to file", so it is ticked after; from the device box, Tools
  # and Change Driver lead to it. The next stop is the production method, where the arrow moves on
  # to "Component side only".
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
}

# The newest mapped window of the program that is not one of the given ones; boxes captioned with
# the program's name are among them.
new_popup() {
  local before=$1
  popups | cut -d' ' -f1 | grep -v -x -F -f <(printf '%s\n' $before) | tail -n 1 || true
}

cp "$drawing" "$work/board.osd"
start_program "$work/report" "$work/board.osd"

open_make_pcb
choose_plotter_component_side
import -window root "$out"

before=$(popups | cut -d' ' -f1)
xdotool key Return
# The component side's question comes once the side's paths are on its make layer.
question=""
for _ in $(seq 1 100); do
  question=$(new_popup "$before")
  [ -n "$question" ] && ! xdotool getwindowname "$question" | grep -q '^Make PCB$' && break
  question=""
  sleep 0.1
done
[ -n "$question" ] || fail "Output asked nothing about the component side"
settle
import -window root "${out%.png}-question.png"
# While the question is up both prompt lines say what it asks.
state=$(ask_state)
{ grep -qxF "prompt Output component side now?" <<<"$state" && grep -qx "help 1111" <<<"$state"; } ||
  fail "while Make PCB asks about the component side: $(grep -E '^(prompt|help) ' <<<"$state" | tr '\n' ' ')"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key y
target=$work/board.nc
wait_window '^Output To File$' >/dev/null || fail "Yes to the component side showed no file dialog"
# So they do while the file dialog is up: it asks for the file's path, for the output to a file.
wait_state '^modal Output To File$' "the output file dialog did not come up" >/dev/null
state=$(ask_state)
{ grep -qxF "prompt Select file pathname" <<<"$state" && grep -qx "help 259" <<<"$state"; } ||
  fail "while the output file dialog is up: $(grep -E '^(prompt|help) ' <<<"$state" | tr '\n' ' ')"
type_file_name "$target" "no output file was written"
# A plot file saved where the user has just chosen needs no note: the command is over once the
# file is written, and both prompt lines say so.
wait_state '^prompt SELECT A TOOL$' "Make PCB did not end after the output file was chosen" >/dev/null
[ -s "$target" ] || fail "no output file was written"
[ -z "$(xdotool search --name '^Information Message$' 2>/dev/null || true)" ] ||
  fail "a plot file saved where the user chose was followed by a machining file's note"
state=$(ask_state)
{ grep -qxF "prompt SELECT A TOOL" <<<"$state" && grep -qx "help 20066" <<<"$state"; } ||
  fail "after Make PCB: $(grep -E '^(tool|prompt|help) ' <<<"$state" | tr '\n' ' ')"
exit_program "$work/report" n

echo "output file $target:"
head -c 3000 "$target"; echo
job=$(tr -d '\r' <"$target")
case $job in
  *G0*|*G1*|*G00*|*G01*)
    # G-code: an independent interpreter reads it as a machine would, when it is at hand.
    if command -v rs274 >/dev/null; then
      # The interpreter rewrites a tool file in its home folder: this run keeps its own.
      HOME=$work rs274 -g "$target" >"$work/moves" 2>&1 || fail "the G-code interpreter refused the job: $(tail -n 3 "$work/moves")"
    fi
    # Every corner of the 60 x 40 mm profile is reached by a cutting move.
    for corner in "X20(\.0+)? *Y20" "X80(\.0+)? *Y20" "X80(\.0+)? *Y60" "X20(\.0+)? *Y60"; do
      grep -Eq "$corner" <<<"$job" || fail "the job does not reach the profile corner $corner"
    done
    ;;
  *PD*)
    # The board plotter draws in steps of 0.025 mm: the profile from (20, 20) to (80, 60) mm is a
    # pen-up move to its first corner and four pen-down moves round it.
    [[ $job == *PU800,800\;* ]] || fail "the job does not move to the profile's first corner"
    [[ $job == *PD3200,800\;PD3200,2400\;PD800,2400\;PD800,800\;* ]] || fail "the job does not draw the profile"
    # HP-GL: an independent reader renders it, when it is at hand.
    if command -v hp2xx >/dev/null; then
      hp2xx -q -m png -f "$work/job.png" "$target" >/dev/null 2>&1 || fail "the HP-GL reader refused the job"
    fi
    ;;
  *) fail "the output is neither G-code nor HP-GL" ;;
esac

# A drawing with nothing on the make layers: one message, no file dialog.
start_program "$work/report-empty"
open_make_pcb ctrl+m
choose_plotter_component_side
xdotool key Return
note=$(wait_window '^Cannot proceed$' 100) || fail "an empty board reported nothing"
settle
import -window root "${out%.png}-empty.png"
xdotool windowfocus --sync "$note" 2>/dev/null || true
xdotool key Return
settle
wait_window '^Cannot proceed$' 5 >/dev/null && fail "an empty board reported more than once"
wait_window '^Output To File$' 3 >/dev/null && fail "an empty board asked for a file"
exit_program "$work/report-empty" n
echo "Make PCB wrote the component side's job; picture $out"
