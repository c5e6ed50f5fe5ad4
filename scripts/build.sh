#!/usr/bin/env bash
# Configures and builds everything into build/ (or $OSTRELA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
# shellcheck source=ccache-env.sh
source "$root/scripts/ccache-env.sh"
# Every compiler warning is an error here and in CI, so the build stays free of them.
# OSTRELA_LEAN_BUILD=1 (CI) builds without debug information, for a build that is thrown away.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRELA_WARNINGS_AS_ERRORS=ON \
    -DOSTRELA_LEAN_BUILD="$([ "${OSTRELA_LEAN_BUILD:-0}" = 1 ] && echo ON || echo OFF)" >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)" "$@"
