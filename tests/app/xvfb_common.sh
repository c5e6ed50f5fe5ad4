# Sourced by the scripts that drive the real program on a virtual X display.
# The caller sets: program (the executable), out (the picture to write), and `set -euo pipefail`;
# edition_title (a pattern) when the program may run as another edition than the board one.
# After start_program, edition holds the running edition's name from the frame's title.
# Gives: work (a temporary folder removed at the end), DISPLAY, fail, start_program,
# exit_program, popups and wait_window. Exits 77 (skip) when the display tools are missing.

for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || exit 77
done
edition_title=${edition_title:-Tracora}
work=$(mktemp -d)
xvfb="" app="" window=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$*" >&2
  # The screen as it was, for whoever reads the failure.
  [ -n "${DISPLAY:-}" ] && import -window root "${out%.png}-failed.png" 2>/dev/null || true
  for r in "$work"/report*; do [ -f "$r" ] && sed "s|^|$(basename "$r"): |" "$r" >&2; done
  [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
  exit 1
}

# A free display chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the virtual display did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

# Starts the program (with its arguments) in a home of its own, so that no settings file of an
# earlier run moves the boxes or changes the devices, and waits for the frame with a drawing open.
start_program() {
  local report=$1
  shift
  HOME=$work XDG_CONFIG_HOME=$work OSTRELA_TEST_REPORT=$report QT_QPA_PLATFORM=xcb \
    "$program" "$@" >>"$work/program.log" 2>&1 &
  app=$!
  window=$(wait_window "^($edition_title) - " 75 0.2) || fail "the main window with a drawing did not appear"
  edition=$(xdotool getwindowname "$window")
  edition=${edition%% - *}
  sleep 1
}

# The first window whose name matches the pattern, waiting up to count × pause seconds.
wait_window() {
  local pattern=$1 count=${2:-50} pause=${3:-0.1} found=""
  for _ in $(seq 1 "$count"); do
    found=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep "$pause"
  done
  return 1
}

# File > Exit: the frame writes the report before it asks about saving; waits for the end.
# A second argument is the key that answers the question whether to save the changed drawing.
exit_program() {
  local report=$1 answer=${2:-}
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # A closed dialog may leave the keyboard with no window: give it back to the frame.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 500)) $((Y + 400))
  xdotool key alt+f
  sleep 0.3
  xdotool key x
  for _ in $(seq 1 50); do [ -s "$report" ] && break; sleep 0.1; done
  [ -s "$report" ] || fail "the program wrote no report on closing"
  if [ -n "$answer" ]; then
    sleep 0.5
    xdotool key "$answer"
  fi
  for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end after File > Exit"
  app=""
}

# Mapped windows of the program other than the frame, as "id x y width height".
popups() {
  xwininfo -root -children | awk -v t="\"$edition\": (\"ostrela\"" 'index($0, t) {print $1}' | while read -r id; do
    info=$(xwininfo -id "$id")
    grep -q 'IsViewable' <<<"$info" || continue
    echo "$id $(awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF}
                     /Height:/ {h=$NF} END {print x, y, w, h}' <<<"$info")"
  done
}
