#!/usr/bin/env bash
# Configures and builds everything into build/ (or $OSTRELA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
# shellcheck source=ccache-env.sh
source "$root/scripts/ccache-env.sh"
# Every compiler warning is an error here and in CI, so the build stays free of them.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRELA_WARNINGS_AS_ERRORS=ON >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)" "$@"
