#!/usr/bin/env bash
# Imports a very large DXF file into the real program under a cap on its address space, several
# times with caps spread over a range, to show that an import refused for memory leaves the
# program running and the drawing as it was. Each run, on a virtual X display of its own: draws
# two lines, saves the drawing, imports the file through File > Import with "Load as a Group"
# off, waits for the import to end (refused with a message box, or placed), answers the box,
# compares the drawing with the one before the import and saves it again beside the first save.
#
#   scripts/memory-cap-import.sh [-n runs] [-l low] [-h high] [-e lines] [-t seconds] [-b build]
#
#   -n runs     how many runs (default 10); the caps are spread evenly from low to high
#   -l low      the lowest cap in KB (default 480000)
#   -h high     the highest cap in KB (default 600000)
#   -e lines    how many LINE entities the generated file holds (default 950000)
#   -t seconds  an import that has not ended by then counts as hung (default 900)
#   -b build    the build folder (default build/ or $OSTRELA_BUILD_DIR)
#   -g          a debugger watches each program and keeps the stacks of a crash in run-N-gdb.txt
#
# The file is made once into <build>/memory-cap/. One line per run is printed and appended to
# <build>/memory-cap/runs.txt: run, cap, outcome (refused, placed, crashed, hung), seconds from
# OK to the end of the import, whether the drawing is as before, the peak address space, the
# box's title. Screens of each run are kept in <build>/memory-cap/run-N-*.png. Exits 1 when any
# run crashed, hung or changed the drawing it refused to add to. Runs one program at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
runs=10 low=480000 high=600000 entities=950000 limit=900 debug=0
# The "Load as a Group" box within the DXF import options.
group_x=18 group_y=167
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d;s/^# \{0,1\}//' >&2; exit 2; }
while getopts "n:l:h:e:t:b:g" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    l) low=$OPTARG ;;
    h) high=$OPTARG ;;
    e) entities=$OPTARG ;;
    t) limit=$OPTARG ;;
    b) build=$OPTARG ;;
    g) debug=1 ;;
    *) usage ;;
  esac
done
for number in "$runs" "$low" "$high" "$entities" "$limit"; do
  [[ $number =~ ^[0-9]+$ ]] || usage
done
build=$(cd "$build" && pwd)
real_program=$build/app/ostrela
[ -x "$real_program" ] || { echo "no program at $real_program: build the target ostrela" >&2; exit 2; }
results=$build/memory-cap
mkdir -p "$results"

# LINE entities in a grid of short strokes, in millimetres, written straight rather than through
# a DXF library, which would take minutes over this many.
dxf=$results/lines-$entities.dxf
if [ ! -s "$dxf" ]; then
  /usr/bin/python3 - "$dxf.part" "$entities" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
with open(path, 'w') as out:
    out.write('0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n')
    side = max(1, int(count ** 0.5))
    for i in range(count):
        x, y = (i % side) * 0.2, (i // side) * 0.2
        out.write('0\nLINE\n8\n0\n10\n%.3f\n20\n%.3f\n30\n0.0\n11\n%.3f\n21\n%.3f\n31\n0.0\n'
                  % (x, y, x + 0.15, y + 0.1))
    out.write('0\nENDSEC\n0\nEOF\n')
PY
  mv "$dxf.part" "$dxf"
fi
echo "file: $dxf ($(wc -l <"$dxf") lines, $entities LINE entities)"

# One run, in a shell of its own so that the display, the program and the temporary folder of
# the common helpers end with it. Prints its result line.
run_once() {
  local run=$1 cap=$2
  local out=$results/run-$run.png program
  # shellcheck source=../tests/app/xvfb_common.sh
  source "$root/tests/app/xvfb_common.sh"
  # The cap is the program's alone, not the display server's or the tools'.
  program=$work/capped
  printf '#!/usr/bin/env bash\nulimit -v %s\nexec %q "$@"\n' "$cap" "$real_program" >"$program"
  chmod +x "$program"
  fail() {
    echo "$run $cap failed - - - $*"
    [ -n "${DISPLAY:-}" ] && import -window root "${out%.png}-failed.png" 2>/dev/null || true
    [ -f "$work/program.log" ] && tail -n 20 "$work/program.log" >"${out%.png}-program.log"
    exit 1
  }
  start_program "$work/report"
  if [ "$debug" = 1 ]; then
    # The questions the helpers ask by signal pass through; a crash stops it for the stacks.
    gdb -q -p "$app" -batch -ex 'handle SIGUSR1 nostop noprint pass' -ex 'handle SIGPIPE nostop noprint pass' \
      -ex continue -ex 'thread apply all bt 60' >"${out%.png}-gdb.txt" 2>&1 &
  fi
  draw_connected_lines
  settle
  local before
  before=$(ask_state | grep -E '^(shapes|line|other|polycurve|circle|arc|text) ')
  save_drawing_as "$work/before.kvd"

  open_import_dialog "$dxf"
  xdotool key Return
  local options
  options=$(wait_window '^DXF Import Setup$' 50 0.1) || fail "the DXF import options did not appear"
  settle
  # "Load as a Group" (on unless a run before turned it off, and each run has a home of its
  # own) is turned off by a click on its box, at its place in the dialog's fixed layout.
  eval "$(xdotool getwindowgeometry --shell "$options" | sed 's/^/D/')"
  xdotool mousemove $((DX + group_x)) $((DY + group_y)) click 1
  settle
  import -window root "${out%.png}-options.png"
  xdotool windowfocus --sync "$options" 2>/dev/null || true
  local started=$SECONDS
  xdotool key Return

  # The program answers no question while it reads; it is asked again until it does, and its
  # address space is read meanwhile.
  local outcome="" answer peak=0 vm box=""
  while [ $((SECONDS - started)) -lt "$limit" ]; do
    if ! kill -0 "$app" 2>/dev/null; then
      local status=0
      wait "$app" || status=$?
      app=""
      echo "$run $cap crashed $((SECONDS - started)) - ${peak} exit-$status"
      exit 1
    fi
    vm=$(awk '/^VmPeak:/ {print $2}' "/proc/$app/status" 2>/dev/null || echo 0)
    [ "${vm:-0}" -gt "$peak" ] && peak=$vm
    rm -f "$state_file"
    kill -USR1 "$app" 2>/dev/null || true
    answer=""
    for _ in $(seq 1 20); do
      [ -f "$state_file" ] && { answer=$(cat "$state_file"); break; }
      sleep 0.1
    done
    if [ -n "$answer" ] && ! grep -q '^busy 1' <<<"$answer"; then
      box=$(sed -n 's/^modal //p' <<<"$answer")
      if [ -n "$box" ]; then outcome=refused; else outcome=placed; fi
      # A box comes up over a settled frame: the answer before it is up may name none yet.
      if [ "$outcome" = placed ] && [ "$(sed -n 's/^shapes //p' <<<"$answer")" = "$(sed -n 's/^shapes //p' <<<"$before")" ]; then
        outcome=""
      else
        break
      fi
    fi
    sleep 1
  done
  local seconds=$((SECONDS - started))
  [ -n "$outcome" ] || { echo "$run $cap hung $seconds - $peak -"; exit 1; }
  import -window root "${out%.png}-end.png"
  if [ "$outcome" = refused ]; then
    local id
    id=$(wait_window "^$box\$" 50 0.1) || fail "the box \"$box\" is not on the screen"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key Return
    settle
  fi
  kill -0 "$app" 2>/dev/null || { echo "$run $cap crashed-after-box $seconds - $peak -"; exit 1; }
  local after same=yes
  after=$(ask_state | grep -E '^(shapes|line|other|polycurve|circle|arc|text) ')
  if [ "$outcome" = refused ]; then
    [ "$after" = "$before" ] || same=no
    # What the program holds after the refusal saves as it did before.
    save_drawing_as "$work/after.kvd"
    if ! cmp -s "$work/before.kvd" "$work/after.kvd"; then
      same=no-file
      cp "$work/before.kvd" "${out%.png}-before.kvd"
      cp "$work/after.kvd" "${out%.png}-after.kvd"
    fi
  else
    same=added-$(($(sed -n 's/^shapes //p' <<<"$after") - $(sed -n 's/^shapes //p' <<<"$before")))
  fi
  exit_program "$work/report" n
  echo "$run $cap $outcome $seconds $same $peak ${box// /_}"
  [ "$outcome" = placed ] || [ "$same" = yes ]
}

echo "run cap_kb outcome seconds drawing peak_vm_kb box" | tee -a "$results/runs.txt"
failed=0
# The common helpers of each run set variables of their own (number among them): the loop's are
# named apart.
for run_number in $(seq 1 "$runs"); do
  if [ "$runs" -gt 1 ]; then
    cap=$((low + (high - low) * (run_number - 1) / (runs - 1)))
  else
    cap=$low
  fi
  line=$( (run_once "$run_number" "$cap") 2>"$results/run-$run_number.err") || failed=1
  echo "${line:-$run_number $cap failed - - - (see $results/run-$run_number.err)}" | tee -a "$results/runs.txt"
done
exit "$failed"
