#!/usr/bin/env bash
# An output job sends two lines through a private print spooler as a raw job; the socket
# printer behind the queue must receive the HP-GL stream byte for byte.
set -u
tests=$1
fixture=$2
source "$(dirname "$0")/../../support/private_cups.sh"

OSTRELA_RAW_QUEUE=testq QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='OutputJobSpooler.*' ||
  { cat "$dir/log/error_log" 2>/dev/null; exit 1; }

if received_matches "$fixture"; then echo "output job received byte for byte"; exit 0; fi
echo "the printer did not receive the job"; od -c "$dir/received.bin" | head; cat "$dir/log/error_log" 2>/dev/null
exit 1
