#!/usr/bin/env bash
# Runs one test program many times in a row while other processes keep the cores busy, to find
# the tests that pass on a quiet machine and fail on a loaded one.
#
#   scripts/stress-tests.sh [-n runs] [-k busy] [-t seconds] [-b build] [-x] <test> [args...]
#   scripts/stress-tests.sh [-n runs] [-k busy] [-t seconds] [-b build] [-x] -m <test>...
#
#   -n runs     how many runs in a row (default 40)
#   -k busy     how many busy processes run beside it (default 6)
#   -t seconds  a run that takes longer is stopped and counted as failed (default 600)
#   -b build    the build folder (default build/ or $OSTRELA_BUILD_DIR)
#   -x          stop at the first failed run
#   -m          several tests, each run N times in turn beside the same busy processes
#   <test>      a test as ctest names it (a test program's name, or a display test such as
#               app_draw_lines_xvfb), or the path of a test program; the arguments after it
#               go to each run (for example --gtest_filter=MdiFrame.*)
#
# Each run is what ctest runs for the test: its command, in its working folder, with its
# environment (headless: QT_QPA_PLATFORM=offscreen unless the test sets its own). The output of
# every failed run is kept in <build>/stress/<test>-<run>.log; the end lists the failed runs with
# their failed cases or how they ended. Exits 1 when any run failed.
#
# Examples: scripts/stress-tests.sh -n 40 -k 6 platform_ui_tests
#           scripts/stress-tests.sh -n 20 -k 4 -m shell_tests view_tests app_frame_tests
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
runs=40
busy=6
limit=600
stop_at_first=0
several=0
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d;s/^# \{0,1\}//' >&2; exit 2; }
while getopts "n:k:t:b:xmh" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    k) busy=$OPTARG ;;
    t) limit=$OPTARG ;;
    b) build=$OPTARG ;;
    x) stop_at_first=1 ;;
    m) several=1 ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || usage
for number in "$runs" "$busy" "$limit"; do
  [[ $number =~ ^[0-9]+$ ]] || usage
done
build=$(cd "$build" && pwd)
logs=$build/stress
mkdir -p "$logs"

# Writes the run file of a test: a script that runs it once as ctest would, with the extra
# arguments. A path, or a name ctest does not know, runs that program in the build folder.
prepare() {
  local test=$1 file=$2 program
  shift 2
  if [[ $test != */* ]] && (cd "$build" && ctest --show-only=json-v1) | python3 -c '
import json, shlex, sys
name, build, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
for test in json.load(sys.stdin).get("tests", []):
    if test.get("name") == name and "command" in test:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        print("export QT_QPA_PLATFORM=offscreen")
        for pair in props.get("ENVIRONMENT", []):
            print("export " + shlex.quote(pair))
        print("cd " + shlex.quote(props.get("WORKING_DIRECTORY", build)))
        print("exec " + " ".join(shlex.quote(word) for word in test["command"] + extra))
        sys.exit(0)
sys.exit(1)
' "$test" "$build" "$@" >"$file"; then
    return 0
  fi
  program=$test
  if [[ $program != */* ]]; then
    program=$(find "$build" -type f -perm -u+x -name "$test" -not -path '*/CMakeFiles/*' | head -n 1)
    [ -n "$program" ] || { echo "No test $test in $build." >&2; return 2; }
  fi
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  [ -x "$program" ] || { echo "$program is not a program." >&2; return 2; }
  {
    echo "export QT_QPA_PLATFORM=offscreen"
    echo "cd $(printf '%q' "$build")"
    printf 'exec %q' "$program"
    [ $# -gt 0 ] && printf ' %q' "$@"
    echo
  } >"$file"
}

# The busy processes: each a shell spinning on one core. Only these are ended at the exit.
busy_pids=()
stop_busy() {
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}
runners=$(mktemp -d)
trap 'stop_busy; rm -rf "$runners"' EXIT
trap 'exit 130' INT TERM

tests=()
if [ "$several" -eq 1 ]; then
  tests=("$@")
  set --
else
  tests=("$1")
  shift
fi
for ((i = 0; i < ${#tests[@]}; i++)); do
  prepare "${tests[$i]}" "$runners/$i" "$@"
done

for ((i = 0; i < busy; i++)); do
  bash -c 'while :; do :; done' &
  busy_pids+=("$!")
done

# Runs one test N times; prints each run and a summary line; returns 1 when a run failed.
stress() {
  local name=$1 runner=$2 run log start status took how cases kept failed=0
  local summary=()
  echo "$name: $runs runs beside $busy busy processes, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M:%S) UTC"
  for ((run = 1; run <= runs; run++)); do
    log=$(mktemp)
    start=$SECONDS
    set +e
    timeout -k 10 "$limit" bash "$runner" >"$log" 2>&1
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
  echo "$name: $failed of $((run > runs ? runs : run)) runs failed, $(date -u +%H:%M:%S) UTC"
  for line in "${summary[@]}"; do echo "  $line"; done
  [ "$failed" -eq 0 ]
}

result=0
for ((i = 0; i < ${#tests[@]}; i++)); do
  stress "$(basename "${tests[$i]}")" "$runners/$i" || result=1
  [ "$result" -eq 1 ] && [ "$stop_at_first" -eq 1 ] && break
done
exit "$result"
