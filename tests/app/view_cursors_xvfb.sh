#!/usr/bin/env bash
# The drawing's cursor follows what lies under the pointer, in the real program on a virtual X
# display: two lines selected under Select Objects show their frame; a corner handle shows a
# diagonal sizing cursor, a side handle a sizing cursor across, and empty drawing the plain
# one, each another. Pictures beside $2. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

HANDLE_TEST='r == 255 && g == 255 && b == 128'

# The cursor the program shows with the pointer at frame place $1, $2.
cursor_at() {
  at "$1" "$2"
  ask_state | sed -n 's/^cursor //p'
}

start_program "$work/report"
draw_connected_lines
key ctrl+a
at 200 600
shot selected
# The lines run from 300,250 over 500,450 to 700,250: the frame's bottom left corner lies near
# 300,450 and its right side's middle near 700,350, with the flip handle a little further right,
# outside the search.
corner=$(find_blob "${out%.png}-selected.png" 300 450 "$HANDLE_TEST") || fail "no corner handle near the lines' bottom left"
side=$(find_blob "${out%.png}-selected.png" 685 350 "$HANDLE_TEST") || fail "no side handle near the lines' right"

empty_cursor=$(cursor_at 200 600)
corner_cursor=$(cursor_at $corner)
side_cursor=$(cursor_at $side)
# Bottom left and top right share the diagonal that runs up to the right.
[ "$corner_cursor" = 30984 ] || fail "over the bottom left handle the cursor is $corner_cursor, not the diagonal 30984"
[ "$side_cursor" = 30986 ] || fail "over the right side's handle the cursor is $side_cursor, not the sizing across 30986"
[ "$empty_cursor" = arrow ] || fail "over empty drawing the cursor is $empty_cursor, not the arrow"
import -window root "$out"
exit_program "$work/report" n
echo "cursors: corner $corner_cursor, side $side_cursor, empty drawing $empty_cursor; pictures beside $out"
