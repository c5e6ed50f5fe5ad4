#!/usr/bin/env bash
# Runs one test program many times in a row while other processes keep the cores busy, to find
# the tests that pass on a quiet machine and fail on a loaded one.
#
#   scripts/stress-tests.sh [-n runs] [-k busy] [-t seconds] [-b build] [-x] <program> [args...]
#
#   -n runs     how many runs in a row (default 40)
#   -k busy     how many busy processes run beside it (default 6)
#   -t seconds  a run that takes longer is stopped and counted as failed (default 600)
#   -b build    the build folder (default build/ or $OSTRELA_BUILD_DIR)
#   -x          stop at the first failed run
#   <program>   a test program's name (looked up in the build folder) or its path; the arguments
#               after it go to each run (for example --gtest_filter=MdiFrame.*)
#
# Each run is headless and starts in the build folder, as ctest starts it. The output of every
# failed run is kept in <build>/stress/<program>-<run>.log; the end lists the failed runs with
# their failed cases or how they ended. Exits 1 when any run failed.
#
# Example: scripts/stress-tests.sh -n 40 -k 6 platform_ui_tests
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
runs=40
busy=6
limit=600
stop_at_first=0
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d;s/^# \{0,1\}//' >&2; exit 2; }
while getopts "n:k:t:b:xh" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    k) busy=$OPTARG ;;
    t) limit=$OPTARG ;;
    b) build=$OPTARG ;;
    x) stop_at_first=1 ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || usage
for number in "$runs" "$busy" "$limit"; do
  [[ $number =~ ^[0-9]+$ ]] || usage
done
build=$(cd "$build" && pwd)
program=$1
shift
if [[ $program != */* ]]; then
  found=$(find "$build" -type f -perm -u+x -name "$program" -not -path '*/CMakeFiles/*' | head -n 1)
  [ -n "$found" ] || { echo "No test program $program in $build." >&2; exit 2; }
  program=$found
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
[ -x "$program" ] || { echo "$program is not a program." >&2; exit 2; }
name=$(basename "$program")
logs=$build/stress
mkdir -p "$logs"

# The busy processes: each a shell spinning on one core. Only these are ended at the exit.
busy_pids=()
stop_busy() {
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}
trap stop_busy EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < busy; i++)); do
  bash -c 'while :; do :; done' &
  busy_pids+=("$!")
done

echo "$name: $runs runs beside $busy busy processes, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M:%S) UTC"
failed=0
summary=()
for ((run = 1; run <= runs; run++)); do
  log=$(mktemp)
  start=$SECONDS
  set +e
  (cd "$build" && QT_QPA_PLATFORM=offscreen timeout -k 10 "$limit" "$program" "$@") >"$log" 2>&1
  status=$?
  set -e
  took=$((SECONDS - start))
  if [ "$status" -eq 0 ]; then
    echo "run $run: passed (${took}s)"
    rm -f "$log"
    continue
  fi
  failed=$((failed + 1))
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    how="stopped after ${limit}s"
  elif [ "$status" -gt 128 ]; then
    how="ended by signal $((status - 128))"
  else
    how="exit status $status"
  fi
  cases=$(sed -n 's/^\[  FAILED  \] \([^ ]*\.[^ ]*\).*/\1/p' "$log" | sort -u | paste -sd' ' -)
  # A crash names the case that was running.
  [ -n "$cases" ] || cases=$(sed -n 's/^\[ RUN      \] //p' "$log" | tail -n 1)
  kept=$logs/$name-$run.log
  mv "$log" "$kept"
  echo "run $run: FAILED, $how (${took}s): $cases"
  summary+=("run $run: $how: $cases ($kept)")
  [ "$stop_at_first" -eq 1 ] && break
done
stop_busy
echo "$name: $failed of $((run > runs ? runs : run)) runs failed, $(date -u +%H:%M:%S) UTC"
for line in "${summary[@]}"; do echo "  $line"; done
[ "$failed" -eq 0 ]
