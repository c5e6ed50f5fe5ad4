#!/usr/bin/env bash
# Runs the suite of a build folder headless: run-ctest.sh <build folder> <jobs> <timeout seconds>.
# Fails on any failure and when no test ran. A display test (one named *_xvfb) that fails is run
# once more on its own, its first failure printed above: it drives the real program through a
# virtual display, where a loaded machine can starve a wait. A second failure fails the run.
set -euo pipefail
cd "$1"
export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
ctest --output-on-failure -j"$2" --timeout "$3" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
if grep -q "No tests were found" "$log"; then
  echo "No test ran." >&2
  exit 1
fi
[ "$status" -eq 0 ] && exit 0

# The failed tests as ctest lists them at the end: "  <number> - <name> (<how>)".
failed=$(sed -n '/The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p')
[ -n "$failed" ] || exit "$status"
others=$(grep -v '_xvfb$' <<<"$failed" || true)
display=$(grep '_xvfb$' <<<"$failed" || true)
[ -z "$display" ] && exit "$status"
echo
echo "Display tests that failed once (their output is above), run again:"
sed 's/^/  /' <<<"$display"
set +e
ctest --output-on-failure -j"$2" --timeout "$3" -R "^($(paste -sd'|' <<<"$display"))\$" 2>&1 | tee "$log"
again=${PIPESTATUS[0]}
set -e
grep -q "No tests were found" "$log" && again=1
[ -n "$others" ] && exit 1
exit "$again"
