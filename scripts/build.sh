#!/usr/bin/env bash
# Configures and builds everything into build/ (or $OSTRELA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
# CI (CI=true) treats every compiler warning as an error.
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRELA_WARNINGS_AS_ERRORS=$werror >/dev/null
elif [ "$werror" = ON ]; then
  cmake "$build" -DOSTRELA_WARNINGS_AS_ERRORS=ON >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)" "$@"
