#!/usr/bin/env bash
# A drawing far larger than the paper printed through a private print spooler: the tile dialog
# asks for crop marks and pages 2 to 3, and the queue's printer must receive exactly those two
# pages, each with part of the drawing on it. The pages are left as pictures beside $out.
set -u
tests=$1
out=$2
source "$(dirname "$0")/../../support/private_cups.sh"
# The program measures the default printer's paper.
lpadmin -d testq || { echo "no default printer could be set: skipped"; exit 77; }
command -v pdfinfo >/dev/null && command -v pdftoppm >/dev/null || { echo "poppler-utils missing: skipped"; exit 77; }

OSTRELA_PRINT_QUEUE=testq QT_QPA_PLATFORM=offscreen "$tests" \
  --gtest_filter='PrintFixture.ATiledPrintThroughTheSpoolerPrintsThePagesChosen' ||
  { cat "$dir/log/error_log" 2>/dev/null; exit 1; }

pages=
for _ in $(seq 100); do
  if [ -s "$dir/received.bin" ]; then
    pages=$(pdfinfo "$dir/received.bin" 2>/dev/null | awk '/^Pages:/ { print $2 }')
    [ -n "$pages" ] && break
  fi
  sleep 0.2
done
[ "$pages" = 2 ] || { echo "the printer received ${pages:-no} pages, not 2"; cat "$dir/log/error_log" 2>/dev/null; exit 1; }
mkdir -p "$(dirname "$out")"
rm -f "$out"-*.png
pdftoppm -r 40 -png "$dir/received.bin" "$out" || { echo "the pages could not be rendered"; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick missing: skipped"; exit 77; }
for page in "$out"-*.png; do
  # Part of the drawing on every page: its darkest pixel is dark.
  darkest=$(convert "$page" -colorspace gray -format '%[fx:int(minima*255)]' info:)
  [ "$darkest" -lt 100 ] || { echo "$page is blank"; exit 1; }
done
echo "pages 2 and 3 of the tiles printed; pictures beside $out"
