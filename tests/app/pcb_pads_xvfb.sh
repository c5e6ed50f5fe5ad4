#!/usr/bin/env bash
# Places pads with the pad buttons of the board tool box in the real program on a virtual X display,
# on a board that holds a profile and a track on each copper side: two round pads on the ends of
# the solder side's track, a square and an elongated pad beside the component side's one, each
# pad placed at a point typed into the top area. Then File > Make PCB... makes the solder side
# for the edition's board plotter into a file, which must hold the isolation cut of the pads and
# the track and be read by the independent HP-GL reader. Saves pictures of the board with its
# pads, and with the made paths.
# Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The pad buttons of the board tool box: round, square, and the elongated pad beside them.
choose_pad_tool() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  case $1 in
    round) xdotool mousemove $((X + 16)) $((Y + 164)); click_here 1 ;;
    square) xdotool mousemove $((X + 43)) $((Y + 164)); click_here 1 ;;
    elongated) xdotool mousemove $((X + 16)) $((Y + 191)); click_here 1 ;;
  esac
  settle
}

# A point typed into the top area's fields: absolute coordinates in millimetres, then Return.
type_point() {
  xdotool mousemove $((X + 73)) $((Y + 74)); click_here 1
  xdotool key ctrl+a
  xdotool type --delay 30 "$1mm"
  xdotool key Tab ctrl+a
  xdotool type --delay 30 "$2mm"
  xdotool key Return
  settle
}

# Something red within six pixels of a place of the screen picture: copper drawn there.
expect_copper_at() {
  local picture=$1 px=$2 py=$3 what=$4 red
  red=$(convert "$picture" -crop 13x13+$((px - 6))+$((py - 6)) +repage -fx 'r > 0.7 && g < 0.3 && b < 0.3 ? 1 : 0' \
        -format '%[fx:maxima]' info:)
  awk -v d="$red" 'BEGIN { exit !(d > 0.5) }' || fail "no copper of the $what near $px,$py in $picture"
}

cp "$drawing" "$work/board.osd"
start_program "$work/report-pads" "$work/board.osd"
eval "$(xdotool getwindowgeometry --shell "$window")"

choose_pad_tool round
type_point 30 30
type_point 70 30
choose_pad_tool square
type_point 30 50
choose_pad_tool elongated
type_point 70 50
xdotool key Escape
settle
import -window root "${out%.png}-pads.png"

# File > Make PCB...: the edition's board plotter, writing to a file, the solder side alone.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+f
settle
xdotool key k
wait_window '^Make PCB$' >/dev/null || fail "File > Make PCB... showed no output dialog"
settle
xdotool key alt+Down
settle
xdotool type --delay 30 "Roland DXY-880"
settle
xdotool key Return
settle
xdotool key Tab Tab Tab space
settle
xdotool key Tab space
settle
import -window root "${out%.png}-dialog.png"
before=$(popups | cut -d' ' -f1)
xdotool key Return
question=""
for _ in $(seq 1 150); do
  question=$(popups | cut -d' ' -f1 | grep -v -x -F -f <(printf '%s\n' $before) | tail -n 1 || true)
  [ -n "$question" ] && ! xdotool getwindowname "$question" | grep -q '^Make PCB$' && break
  question=""
  sleep 0.1
done
[ -n "$question" ] || fail "Output asked nothing about the solder side"
settle
import -window root "${out%.png}-question.png"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key y
target=$work/board.plt
give_output_file "$target" "Yes to the solder side"
settle
import -window root "$out"
exit_program "$work/report-pads" n

# Four pads were placed.
[ "$(grep -c '^other CPad$' "$work/report-pads")" -eq 4 ] || fail "the drawing does not hold the four pads placed"
job=$(tr -d '\r' <"$target")
[[ $job == *PD* ]] || fail "the job draws nothing"
# The profile alone is one pen-up move and four pen-down moves; the cut round the pads and the
# track adds many more.
[ "$(grep -o 'PD' <<<"$job" | wc -l)" -gt 20 ] || fail "the job holds no isolation cut: $(head -c 400 <<<"$job")"
if command -v hp2xx >/dev/null; then
  (cd "$work" && hp2xx -q -m png -f job.png board.plt >/dev/null 2>&1) || fail "the HP-GL reader refused the job"
  cp "$work/job.png" "${out%.png}-job.png"
fi
echo "pads placed and the solder side made; pictures ${out%.png}-pads.png and $out"
