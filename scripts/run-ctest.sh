#!/usr/bin/env bash
# Runs the suite of a build folder headless: run-ctest.sh <build folder> <jobs> <timeout seconds>.
# Fails on any failure and when no test ran.
set -euo pipefail
cd "$1"
export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
set +e
ctest --output-on-failure -j"$2" --timeout "$3" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
if grep -q "No tests were found" "$log"; then
  echo "No test ran." >&2
  status=1
fi
rm -f "$log"
exit "$status"
