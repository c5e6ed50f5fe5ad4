#!/usr/bin/env bash
# The two track tools in the real program on a virtual X display, driven like a user: PCB >
# Linear Track, whose Track width dialog sets the width to 1.5 mm, draws a track through three
# clicks; PCB > Compound Track draws another; a third track is drawn and undone. The drawing is
# saved, the program left and started again on the file. The reports written on closing must hold
# the two tracks as paths at the set width both times. Pictures are kept beside $2. Skips (77)
# when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"
export OSTRELA_TEST_REPORT_ATTRIBUTES=1

focus_frame() { xdotool windowfocus --sync "$window" 2>/dev/null || true; }
# PCB, then the keys of the item.
pcb_tool() {
  focus_frame
  xdotool key alt+p
  settle
  for k in "$@"; do xdotool key "$k"; settle; done
  settle
}
# Three clicks and the right button, which finishes the track.
draw_track() {
  click_at "$1" "$2"
  click_at "$3" "$4"
  click_at "$5" "$6"
  click_at "$5" "$6" 3
}
# The track pixels: a dark run across the track's middle, wider than a hairline.
expect_wide_track_at() {
  local picture=$1 px=$2 py=$3 what=$4 dark
  dark=$(convert "$picture" -crop 1x15+$((X + px))+$((Y + py - 7)) +repage -colorspace Gray \
         -fx 'p < 0.5 ? 1 : 0' -format '%[fx:mean*h]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d >= 3) }' || fail "no wide track of the $what near $px,$py in $picture ($dark)"
}

start_program "$work/report1"
eval "$(xdotool getwindowgeometry --shell "$window")"

# PCB > Linear &Track.
linear_track() { pcb_tool t; }

linear_track
# PCB > Track &Width..., which the track tool enables, shows the tool's Track width dialog.
pcb_tool w
dialog=$(wait_window '^Track width$' 30 0.1) || fail "PCB > Track Width... showed no Track width dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
settle
xdotool key ctrl+a
xdotool type --delay 30 "1.5mm"
settle
shot track-width
xdotool key Return
settle
focus_frame
# A new drawing has step lock on; the tracks here are drawn without it (F6).
xdotool mousemove $((X + 250)) $((Y + 250))
settle
if ask_state | grep -q '^locks [01] 1$'; then
  key F6
fi
wait_state '^locks [01] 0$' "step lock stayed on after F6" >/dev/null
draw_track 250 250 450 250 450 400
shot linear

pcb_tool k   # Compound Trac&k
draw_track 600 250 800 300 800 450
shot compound

# A third track, undone.
linear_track
focus_frame
draw_track 250 550 450 550 450 650
shot third
focus_frame
xdotool key ctrl+z
settle
at 1000 700
shot undone
import -window root "$out"
expect_wide_track_at "$out" 350 250 "linear track"
expect_wide_track_at "$out" 800 375 "compound track"

saved=$work/tracks.osd
save_drawing_as "$saved"
exit_program "$work/report1"

grep -qx 'shapes 2' "$work/report1" || fail "the drawing does not hold exactly the two tracks"
[ "$(grep -c '^other CPath' "$work/report1")" -eq 2 ] || fail "the tracks are not two paths"
[ "$(grep -c '^attributes fill [0-9]* pen [0-9]* 1.5000 ' "$work/report1")" -eq 2 ] ||
  fail "the tracks are not drawn at the width set in the Track width dialog"

start_program "$work/report2" "$saved"
eval "$(xdotool getwindowgeometry --shell "$window")"
shot reopened
exit_program "$work/report2"
diff <(grep -v '^$' "$work/report1") <(grep -v '^$' "$work/report2") >&2 ||
  fail "the reopened drawing differs from the saved one"
echo "a linear and a compound track at 1.5 mm, one more undone, saved and reopened; pictures beside $out"
cat "$work/report1"
