#!/usr/bin/env bash
# Node editing of a path in the real program on a virtual X display, driven like a user: PCB >
# Compound Track draws a track of two segments (a path); F9 selects it and Edit > Start Edit shows
# its nodes; the corner node is dragged away and both segments follow it; Undo puts it back and
# the drag is made again. The drawing is saved, and
# reopened from the command line it holds the same path; opened again, Edit > Explode breaks the
# track into one track per segment, through Undo and again. The clicked points snap to the grid, so
# the corner is found where the screen shows its handle, as a user finds it by eye. Pictures of
# each step are kept beside $2. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"

drag() { at "$1" "$2"; xdotool mousedown 1; settle; at $((($1 + $3) / 2)) $((($2 + $4) / 2)); at "$3" "$4"; xdotool mouseup 1; settle; }

# PCB > Compound Trac&k: three points, the right button finishes.
key alt+p
key k
click_at 300 300
click_at 550 300
click_at 550 480
click_at 550 480 3
shot track

# F9, a click on the track, Edit > Start Edit.
key F9
click_at 420 300
key alt+e
key Up Up Return
shot nodes

# The blue node handle near a point.
find_node() { find_blob "$1" "$2" "$3" 'r < 90 && g < 90 && b > 150'; }

# The corner near (550, 300) is dragged up and to the right: both segments follow it.
# The drag leaves the node on the cursor; a click where it goes puts it down.
read -r nx ny < <(find_node "${out%.png}-nodes.png" 550 300) || fail "no node handle at the track's corner"
drag "$nx" "$ny" $((nx + 100)) $((ny - 80))
click_at $((nx + 100)) $((ny - 80))
shot dragged
key ctrl+z
shot undone
read -r ux uy < <(find_node "${out%.png}-undone.png" 550 300) || fail "Undo did not put the corner back"
drag "$ux" "$uy" $((ux + 100)) $((uy - 80))
click_at $((ux + 100)) $((uy - 80))
shot again

saved=$work/path.osd
key alt+f
xdotool key a
wait_window '^Save As$' >/dev/null || fail "File > Save As showed no save dialog"
type_file_name "$saved" "no drawing file was written"
import -window root "$out"
exit_program "$work/report1"

report=$work/report1
grep -qx 'shapes 1' "$report" || fail "the drawing does not hold one shape"
grep -q '^other CPath' "$report" || fail "the track is not a path"
segments=$(grep '^pathsegments ' "$report") || fail "the report lists no path segments"
read -r _ count ax ay bx by cx cy dx dy <<<"$segments"
[ "$count" = 2 ] || fail "the track has $count segments, not 2"
# The corner moved up and right, and both segments meet there.
[ "$bx" = "$cx" ] && [ "$by" = "$cy" ] || fail "the segments do not meet at the dragged corner"
awk -v ax="$ax" -v bx="$bx" -v ay="$ay" -v by="$by" 'BEGIN { exit !(bx > ax && by > ay) }' ||
  fail "the corner was not dragged up and to the right"

start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "${out%.png}-reopened.png"
exit_program "$work/report2"
diff <(grep '^pathsegments ' "$work/report1") <(grep '^pathsegments ' "$work/report2") >&2 ||
  fail "the reopened path differs from the saved one"

# Opened once more, the track is broken into its segments: a click on its first segment, Edit >
# Explode and Continue in Explode Settings. Undo makes it one track again (the pictures show what
# a click then selects), and the explode is made again; the drawing is left unsaved.
start_program "$work/report3" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
# A click on the first segment selects what holds it: the whole track, or after the explode that
# segment alone, as the selection handles show.
pick_first() {
  key F9
  click_at $((300 + (ux + 100 - 300) * 3 / 10)) $((300 + (uy - 80 - 300) * 3 / 10))
}
explode() {
  pick_first
  key ctrl+e
  local dialog
  dialog=$(wait_window '^Explode Settings$' 20) || fail "Edit > Explode showed no Explode Settings"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  settle
  xdotool key Return
  for _ in $(seq 1 30); do xdotool search --name '^Explode Settings$' >/dev/null 2>&1 || break; sleep 0.1; done
  settle
}
explode
pick_first
shot exploded
key Escape
key ctrl+z
pick_first
shot unexploded
explode
shot exploded-again
exit_program "$work/report3" n
grep -qx 'shapes 2' "$work/report3" || fail "the exploded track is not two shapes"
[ "$(grep -c '^pathsegments 1 ' "$work/report3")" = 2 ] || fail "the track did not break into one-segment tracks"
echo "a track's corner dragged, undone and dragged again, saved, reopened and exploded; pictures beside $out"
cat "$work/report3"
