#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Fails on any failure and
# when no test ran.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
exec bash "$root/scripts/run-ctest.sh" "$build" "$(nproc)" 600
