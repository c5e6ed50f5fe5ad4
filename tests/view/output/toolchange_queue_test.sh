#!/usr/bin/env bash
# A board mill fitted by hand behind a private print spooler's raw queue: every pass of Make PCB
# is a job of its own, and the machine receives the same programs, in order, that the job writes
# into files.
set -u
tests=$1
PRIVATE_CUPS_MANY_JOBS=1
source "$(dirname "$0")/../../support/private_cups.sh"

OSTRELA_RAW_QUEUE=testq OSTRELA_EXPECTED_STREAM="$dir/expected.bin" QT_QPA_PLATFORM=offscreen \
  "$tests" --gtest_filter='*ThroughARawQueueEveryPassIsAJobOfItsOwn' ||
  { cat "$dir/log/error_log" 2>/dev/null; exit 1; }

[ -s "$dir/expected.bin" ] || { echo "the test wrote no reference stream"; exit 1; }
if ! received_matches "$dir/expected.bin"; then
  echo "the machine did not receive every pass"; od -c "$dir/received.bin" | tail -5; cat "$dir/log/error_log" 2>/dev/null
  exit 1
fi
jobs=$(lpstat -W completed -o testq 2>/dev/null | wc -l)
[ "$jobs" -eq 4 ] || { echo "$jobs jobs completed, 4 expected"; lpstat -W all -o testq; exit 1; }
echo "four passes, four jobs, every byte received"
