#!/usr/bin/env bash
# Builds everything with clang under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer into build-asan (or $OSTRELA_ASAN_DIR) and runs the whole suite there.
# Usage: scripts/sanitize.sh [build-only] [ninja arguments...]; $OSTRELA_BUILD_JOBS caps the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_ASAN_DIR:-$root/build-asan}
build_only=0
if [ "${1:-}" = "build-only" ]; then build_only=1; shift; fi
bash "$root/scripts/install-deps.sh"
# shellcheck source=ccache-env.sh
source "$root/scripts/ccache-env.sh"
if [ ! -f "$build/build.ninja" ]; then
  # -O1 with line tables: quick to build, fast enough to run, and every report names its line.
  # The header check is the ordinary build's; it finds nothing more here. The libraries compile
  # in batches (OSTRELA_UNITY_LIBRARIES), as in the lean build.
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DOSTRELA_SANITIZE=ON -DOSTRELA_FUZZ=ON -DOSTRELA_BUILD_BENCH=OFF -DOSTRELA_HEADER_CHECK=OFF \
    -DOSTRELA_UNITY_LIBRARIES=ON \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
fi
cmake --build "$build" -- -j"${OSTRELA_BUILD_JOBS:-$(nproc)}" "$@"
[ "$build_only" = 1 ] && exit 0

source "$root/scripts/sanitizer-env.sh"
export OSTRELA_XVFB_PATIENCE=${OSTRELA_XVFB_PATIENCE:-8}   # the sanitized program is slow to start and end
exec bash "$root/scripts/run-ctest.sh" "$build" "${OSTRELA_TEST_JOBS:-$(nproc)}" 1800
