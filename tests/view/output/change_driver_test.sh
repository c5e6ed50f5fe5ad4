#!/usr/bin/env bash
# Change Driver of a cutter picks a raw queue of a private print spooler; the socket printer
# behind the queue must then receive the cutter's job byte for byte as the device writes it to
# a file.
set -u
tests=$1
source "$(dirname "$0")/../../support/private_cups.sh"

expected="$dir/expected.plt"
OSTRELA_RAW_QUEUE=testq OSTRELA_EXPECTED_JOB="$expected" QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='ChangeDriver.*' ||
  { cat "$dir/log/error_log" 2>/dev/null; exit 1; }
[ -s "$expected" ] || { echo "the cutter wrote no job to compare with"; exit 1; }

if received_matches "$expected"; then echo "the chosen queue received the cutter job byte for byte"; exit 0; fi
echo "the printer did not receive the job"; od -c "$dir/received.bin" | head; cat "$dir/log/error_log" 2>/dev/null
exit 1
