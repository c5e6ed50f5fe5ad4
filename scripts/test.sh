#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Fails on any failure and
# when no test ran.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
# The tests on a virtual display mostly wait on the program: their lanes (three, see
# ostrela_display_lanes) run beside a job per core.
exec bash "$root/scripts/run-ctest.sh" "$build" "$(($(nproc) + 3))" 600
