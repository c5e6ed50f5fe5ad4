#!/usr/bin/env bash
# Opens a drawing that holds one shape of every built kind in a freshly started program and
# checks, in the program's report, that each came back as its own kind.
# Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

start_program "$work/report" "$drawing"
import -window root "$out"
exit_program "$work/report"
report=$work/report
grep -qx 'shapes 4' "$report" || fail "the drawing does not hold its four shapes"
[ "$(grep -c '^line ' "$report")" -eq 1 ] || fail "the line did not come back"
grep -q "^text " "$report" || fail "the CText did not come back"
for kind in CSinglePoint CPad; do
  grep -qx "other $kind" "$report" || fail "the $kind did not come back"
done
echo "every kind opened; picture $out"
cat "$report"
