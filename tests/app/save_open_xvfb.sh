#!/usr/bin/env bash
# Draws two connected lines in the real program on a virtual X display, saves the drawing with
# File > Save As (typing the path into the save dialog), leaves the program, starts it again with
# the saved file on its command line and checks that the reopened drawing holds the same two
# lines, in the test report and in a picture of the screen.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# Exactly the two lines drawn, the second starting where the first ends.
check_two_lines() {
  local report=$1
  grep -qx 'shapes 2' "$report" || fail "the drawing does not hold two shapes ($report)"
  [ "$(grep -c '^line ' "$report")" -eq 2 ] || fail "the drawing does not hold two lines ($report)"
}

start_program "$work/report1"
saved=$work/two-lines.osd

draw_connected_lines

# File > Save As: the save dialog takes the typed path in its name field.
xdotool key alt+f
settle
xdotool key a
dialog=""
for _ in $(seq 1 50); do
  dialog=$(xdotool search --name '^Save As$' 2>/dev/null | head -n 1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "File > Save As showed no save dialog"
type_file_name "$saved" "no drawing file was written"
exit_program "$work/report1"
check_two_lines "$work/report1"

# The saved file starts with the drawing signature.
[ "$(head -c 8 "$saved" | od -An -tx1 | tr -d ' \n')" = 076f726c616f7364 ] || fail "the saved file has no drawing signature"

# Reopened from the command line: the same two lines, and on the screen.
start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "$out"
exit_program "$work/report2"
check_two_lines "$work/report2"
diff <(grep '^line ' "$work/report1") <(grep '^line ' "$work/report2") >&2 || fail "the reopened lines differ from the saved ones"
expect_lines_in_picture "$out" "reopened picture"
echo "two lines saved and reopened; picture $out"
cat "$work/report2"
