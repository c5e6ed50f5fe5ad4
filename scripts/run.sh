#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRELA_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" ostrela
exec "$build/app/ostrela" "$@"
