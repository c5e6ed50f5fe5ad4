#!/usr/bin/env bash
# The outside peer of the picture benchmark: ImageMagick resampling to half size and reducing
# to 16 colours, timed on the picture that bench_bitmap leaves in the folder (run it first
# with OSTRELA_BENCH_IMAGES=<folder>), with the mean channel error of the reduction.
# Usage: scripts/bench-bitmap-peer.sh <folder> [runs]
set -euo pipefail
folder=${1:?folder holding bitmap_source.png}
runs=${2:-5}
src="$folder/bitmap_source.png"
[ -f "$src" ] || { echo "No $src: run bench_bitmap with OSTRELA_BENCH_IMAGES=$folder first." >&2; exit 1; }
time_of() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000000 ))
}
# Reading the picture and writing the result are not part of the operation: the run that only
# reads and writes is timed too and taken off.
io=$(time_of convert "$src" -quality 0 "$folder/peer_io.png")
half=$(time_of convert "$src" -resize 50% -quality 0 "$folder/peer_half.png")
reduced=$(time_of convert "$src" -colors 16 -quality 0 "$folder/peer_16.png")
echo "read and write alone: ${io} ms"
echo "resize 50%:  $((half - io)) ms"
echo "colors 16:   $((reduced - io)) ms"
# Mean absolute error per channel on the 0..255 scale.
mae=$( (compare -metric MAE "$src" "$folder/peer_16.png" null: 2>&1 || true) | sed -n 's/^[0-9.e+-]* (\([0-9.e+-]*\)).*/\1/p')
echo "colors 16 mean channel error: $(awk -v m="$mae" 'BEGIN { printf "%.2f", m * 255 }')"
