#!/usr/bin/env bash
# A text in the default font as a new user places it, on the layer the text tool starts on: Draw >
# Text > Text, the start typed into the top information area, "Hello" typed into Text Entry and
# OK. No message may appear, and the text must show on the page. The drawing is saved and opened
# again from the command line: again no message and the text on the page. Pictures of both are
# kept. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
[ "${3:-full}" = held ] && { echo "the program cannot save full drawings yet"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# Windows of the program shown since the tool boxes: message boxes.
boxes() { popups | cut -d' ' -f1 | grep -v -x -F -f <(printf '%s\n' $toolboxes) || true; }
# Dark pixels in the part of the page where the text stands.
text_shown() {
  local dark
  dark=$(convert "$1" -crop 160x80+230+345 +repage -colorspace Gray -format '%[fx:minima]' info:)
  awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }'
}

start_program "$work/report1"
toolboxes=$(popups | cut -d' ' -f1)
# Draw > Text > Text, then the start point typed as coordinates (the new drawing is in inches).
for p in "160 8" "178 54" "325 54"; do
  read -r mx my <<<"$p"
  xdotool mousemove "$mx" "$my"; click_here 1
done
xdotool mousemove 75 72; click_here 1
xdotool type "0.5"
xdotool key Tab
xdotool type "1.5"
xdotool key Return
entry=$(wait_window '^Text Entry$' 30) || fail "locating the start showed no Text Entry"
eval "$(xdotool getwindowgeometry --shell "$entry")"
xdotool mousemove $((X + 150)) $((Y + 40)); click_here 1
xdotool type --delay 30 "Hello"
xdotool mousemove $((X + 174)) $((Y + HEIGHT - 23)); click_here 1
shot placed
[ -z "$(boxes)" ] || fail "placing the text showed a message"
xdotool mousemove 600 600
click_here 3
import -window root "$out"
text_shown "$out" || fail "the placed text does not show on the page"

saved=$work/hello.osb
save_drawing_as "$saved"
exit_program "$work/report1"
grep -q '^text ' "$work/report1" || fail "the drawing holds no text"

start_program "$work/report2" "$saved"
settle
shot reopened
# A message the opening shows may be up before any list of windows is taken: the program's own
# answer names the modal window.
ask_state | grep -q '^modal .' && fail "opening the drawing with the text showed a message"
text_shown "${out%.png}-reopened.png" || fail "the reopened text does not show on the page"
exit_program "$work/report2"
echo "a text in the default font is placed, saved and reopened without a message; pictures beside $out"
