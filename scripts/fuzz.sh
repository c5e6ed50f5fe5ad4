#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) into build-asan
# and runs each for the given seconds (default 60) over its corpus: the seeds it writes
# itself, from the test fixtures, plus whatever earlier runs found in build-asan/fuzz-corpus.
# Fails on any finding; the input that found it is kept in build-asan/fuzz-findings. Prints each
# target's executions and its speed in inputs a minute.
# At most $OSTRELA_FUZZ_JOBS targets run at once (default 4).
# Usage: scripts/fuzz.sh [seconds] [target-name...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_ASAN_DIR:-$root/build-asan}
seconds=${1:-60}
shift || true
jobs=${OSTRELA_FUZZ_JOBS:-4}

bash "$root/scripts/sanitize.sh" build-only fuzz_all
source "$root/scripts/sanitizer-env.sh"
export QT_QPA_PLATFORM=offscreen

targets=()
if [ $# -gt 0 ]; then
  for t in "$@"; do targets+=("$build/tests/fuzz/fuzz_$t"); done
else
  for t in "$build"/tests/fuzz/fuzz_*; do
    [ -x "$t" ] && [ -f "$t" ] && targets+=("$t")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "No fuzz target was built." >&2; exit 1; }

logs="$build/fuzz-logs"
findings="$build/fuzz-findings"
mkdir -p "$logs" "$findings"

run_one() {
  local bin=$1 name
  name=$(basename "$bin")
  local corpus="$build/fuzz-corpus/$name" seeds="$build/fuzz-seeds/$name"
  rm -rf "$seeds"
  mkdir -p "$corpus" "$findings/$name"
  OSTRELA_FUZZ_SEEDS="$seeds" "$bin" >/dev/null
  # New inputs go to the first folder; the seeds are read as they are.
  if "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$findings/$name/" \
      "$corpus" "$seeds" >"$logs/$name.log" 2>&1; then
    local runs rate note=""
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' || echo 0)
    rate=$(( runs * 60 / seconds ))
    # Fewer than a thousand inputs a minute finds too little in CI's short runs: some input
    # costs more than its bytes should, and the log's slowest units say which.
    [ "$rate" -ge 1000 ] || note="  (slow: under 1000 a minute)"
    printf '%-24s ok   %10s executions in %ss, %8s a minute%s\n' "$name" "$runs" "$seconds" "$rate" "$note"
  else
    printf '%-24s FOUND something: see %s and %s\n' "$name" "$logs/$name.log" "$findings/$name" >&2
    return 1
  fi
}
export -f run_one
export build seconds logs findings

echo "Fuzzing ${#targets[@]} targets for ${seconds}s each, ${jobs} at a time."
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
