#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Fails on any failure and
# when no test ran.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
log=$(mktemp)
set +e
ctest --output-on-failure -j"$(nproc)" --timeout 600 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
if grep -q "No tests were found" "$log"; then
  echo "No test ran." >&2
  status=1
fi
rm -f "$log"
exit "$status"
