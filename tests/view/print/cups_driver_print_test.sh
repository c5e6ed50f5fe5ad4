#!/usr/bin/env bash
# An output job to a device behind the printer driver prints its machine language on the
# device's printer: a private print spooler's queue of the text-only driver receives the page,
# whose text must be the HP-GL stream of the square job.
set -u
tests=$1
fixture=$2
source "$(dirname "$0")/../../support/private_cups.sh"
lpadmin -p textq -E -v "socket://127.0.0.1:$printer_port" -P "$(dirname "$0")/textonly.ppd" ||
  { echo "lpadmin failed: skipped"; cat "$dir/log/error_log" 2>/dev/null; exit 77; }

OSTRELA_TEXT_QUEUE=textq QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='DeviceOutputFixture.AnOutputJobThroughThePrinterDriverPrintsOnTheDevicesPrinter' ||
  { cat "$dir/log/error_log" 2>/dev/null; exit 1; }

expected=$(tr -d '[:space:]' < "$fixture")
for _ in $(seq 100); do
  if [ -s "$dir/received.bin" ]; then
    printed=$(pdftotext "$dir/received.bin" - 2>/dev/null | tr -d '[:space:]')
    if [ "$printed" = "$expected" ]; then echo "the printer printed the machine language"; exit 0; fi
  fi
  sleep 0.2
done
echo "the printer did not print the machine language"
echo "printed: ${printed:-}"; head -c 200 "$dir/received.bin" | od -c | head; cat "$dir/log/error_log" 2>/dev/null
exit 1
