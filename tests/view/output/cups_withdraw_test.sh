#!/usr/bin/env bash
# Plotter jobs stopped with Escape through a raw queue of a private print spooler: afterwards
# the socket printer behind the queue has received nothing and no job is left in the queue. A
# second queue refuses jobs, for the test that the refusal is told once.
set -u
tests=$1
source "$(dirname "$0")/../../support/private_cups.sh"

lpadmin -p refusing -E -v socket://127.0.0.1:$printer_port && cupsreject refusing ||
  { echo "the refusing queue could not be set up: skipped"; exit 77; }

OSTRELA_RAW_QUEUE=testq OSTRELA_REFUSING_QUEUE=refusing QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='QueuedJob.*' ||
  { cat "$dir/log/error_log" 2>/dev/null; exit 1; }

# A job the spooler had taken would reach the printer within moments.
sleep 3
if [ -s "$dir/received.bin" ]; then
  echo "the printer received $(stat -c %s "$dir/received.bin") bytes of a withdrawn job"; head -c 200 "$dir/received.bin"; echo
  exit 1
fi
left=$(lpstat -o 2>&1)
if [ -n "$left" ]; then echo "jobs left in the queue: $left"; exit 1; fi
echo "withdrawn jobs reached neither the queue nor the printer"
