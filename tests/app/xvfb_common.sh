# Sourced by the scripts that drive the real program on a virtual X display.
# The caller sets: program (the executable), out (the picture to write), and `set -euo pipefail`;
# edition_title (a pattern) when the program may run as another edition than the board one;
# xvfb_screen (WIDTHxHEIGHTxDEPTH) when the script's positions are those of another screen.
# After start_program, edition holds the running edition's name from the frame's title.
# Gives: work (a temporary folder removed at the end), DISPLAY, fail, start_program,
# exit_program, popups, wait_window, and ask_state, settle and wait_state, which wait for the
# program rather than pause. Exits 77 (skip) when the display tools are missing.
# No step pauses for a fixed time in place of a state: each waits, bounded, for what it needs.

for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || exit 77
done
edition_title=${edition_title:-Tracora}
work=$(mktemp -d)
patience=${OSTRELA_XVFB_PATIENCE:-1}   # waits for the program last this many times longer
xvfb="" app="" window=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A runtime folder of the test's own: programs of tests that run side by side each get their own
# partner links.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
# No session bus: without one named the toolkit launches one, forking from the program while its
# threads run, and under the sanitizers such a child can stall for good on a lock held at the fork.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/no-session-bus"
fail() {
  echo "$*" >&2
  # The screen as it was, for whoever reads the failure.
  [ -n "${DISPLAY:-}" ] && import -window root "${out%.png}-failed.png" 2>/dev/null || true
  for r in "$work"/report*; do [ -f "$r" ] && sed "s|^|$(basename "$r"): |" "$r" >&2; done
  [ -f "$work/program.log" ] && sed 's/^/program: /' "$work/program.log" >&2
  exit 1
}

# A display of a number drawn at random from a wide range. The lowest free number, which the
# server would choose itself, is the one a server ending beside it has just given up: that one
# removes its socket as it goes and so takes the display away from the new server and its
# program. A number whose lock is held, or a server that does not answer, is passed over; so is
# one whose lock another server took first (its answer is not ours, and it goes when its test
# ends): the display is ours once the lock names our server.
# The server does not reset when its last client leaves: the check below is such a client, and a
# program connecting while the server resets (slowly, on a busy machine) is refused.
# The frame opens maximised, so the screen's size is the frame's: the scripts' positions are those
# of a 1024x768 frame unless xvfb_screen says else.
unset DISPLAY
for _ in $(seq 1 8); do
  number=$((100 + RANDOM % 800))
  [ -e "/tmp/.X$number-lock" ] && continue
  Xvfb ":$number" -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$number"
  for _ in $(seq 1 100); do
    kill -0 "$xvfb" 2>/dev/null || break
    if xdotool getdisplaygeometry >/dev/null 2>&1; then
      [ "$(tr -dc 0-9 <"/tmp/.X$number-lock" 2>/dev/null)" = "$xvfb" ] && kill -0 "$xvfb" 2>/dev/null && break 2
      break
    fi
    sleep 0.1
  done
  kill "$xvfb" 2>/dev/null || true
  xvfb=""
  unset DISPLAY
done
[ -n "${DISPLAY:-}" ] || fail "the virtual display did not start"

# Starts the program (with its arguments) in a home of its own, so that no settings file of an
# earlier run moves the boxes or changes the devices, and waits for the frame with a drawing open.
start_program() {
  local report=$1
  shift
  state_file=$report.state
  HOME=$work XDG_CONFIG_HOME=$work OSTRELA_TEST_REPORT=$report QT_QPA_PLATFORM=xcb \
    "$program" "$@" >>"$work/program.log" 2>&1 &
  app=$!
  # This program's own frame: another one running beside it must not stand in for it.
  window=""
  for _ in $(seq 1 $((300 * patience))); do
    window=$(xdotool search --all --pid "$app" --name "^($edition_title) - " 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
  done
  [ -n "$window" ] || fail "the main window with a drawing did not appear"
  edition=$(xdotool getwindowname "$window")
  edition=${edition%% - *}
  wait_frame_settled
}

# The program's answer to "where do you stand?" (see the program's test state): the drawing's
# report, then the frame, view and work area rectangles (left top right bottom on the screen),
# the current tool, whether a drawing is at work (busy), the prompt, the help message's id and
# the help bar's text (helptext), which of the seven tool boxes are on the screen (boxes, 1 or 0
# each), how many buttons show themselves pressed, the modal window's title, the title of the
# window the keys go to (active) and the cursor last chosen (cursor: a resource cursor's id, or
# arrow, wait, cross ...). The program answers once it has handled the input sent before the
# question, so the answer also marks that point. state_file is the report's name with ".state"
# added (start_program sets it).
state_file=""
ask_state() {
  [ -n "$app" ] || return 0
  [ -n "$state_file" ] || fail "the program was started without a report to answer beside"
  rm -f "$state_file"
  kill -USR1 "$app" 2>/dev/null || fail "the program ended unexpectedly"
  for _ in $(seq 1 $((400 * patience))); do
    [ -f "$state_file" ] && { cat "$state_file"; return 0; }
    sleep 0.05
  done
  fail "the program did not answer where it stands within 20 seconds"
}

# Waits until the program has handled the input sent so far (and painted what it asked for), no
# drawing is at work (one that asks something while at work counts as settled) and no button
# chosen by its key is still on its way to being clicked.
settle() {
  local answer
  [ -n "$app" ] || return 0
  for _ in $(seq 1 $((300 * patience))); do
    # A question that went unanswered failed in the subshell: the failure is this shell's too.
    answer=$(ask_state) && [ -n "$answer" ] || fail "the program gave no answer where it stands"
    if ! grep -q '^pressed [1-9]' <<<"$answer"; then
      grep -q '^busy 1' <<<"$answer" || return 0
      grep -q '^modal .' <<<"$answer" && return 0
    fi
    sleep 0.1
  done
  fail "the program stayed at work for 30 seconds"
}

# Waits, bounded, until a line of the program's answer matches the extended pattern $1; $2 is the
# failure when none does. The matching line is printed.
wait_state() {
  local pattern=$1 what=$2 line
  for _ in $(seq 1 $((100 * patience))); do
    line=$(ask_state | grep -E -m 1 -- "$pattern" || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  fail "$what"
}

# Waits until the keys go to the program's window titled $1 (an extended pattern).
wait_active() {
  wait_state "^active ($1)\$" "the window \"$1\" did not take the keys" >/dev/null
}

# Waits until a modal window of the program (the dialog or question the last step opened) has the
# keys; $1 is the failure when none does. Its title is printed.
wait_modal_keys() {
  local answer modal
  for _ in $(seq 1 $((100 * patience))); do
    answer=$(ask_state) || fail "the program gave no answer where it stands"
    modal=$(sed -n 's/^modal //p' <<<"$answer")
    if [ -n "$modal" ] && grep -qxF "active $modal" <<<"$answer"; then
      echo "$modal"
      return 0
    fi
    sleep 0.1
  done
  fail "$1"
}

# The frame is shown at its normal size before it is maximised, and the tool boxes take their
# places from those shows: a click placed before the last of them lands beside its target. Waits
# until the frame fills the work area and the frame, the view and every box of the program hold
# their places across two answers.
wait_frame_settled() {
  local before="" now frame area
  for _ in $(seq 1 $((100 * patience))); do
    now=$(ask_state | grep -E '^(frame|view|workarea) '; popups | sort)
    frame=$(sed -n 's/^frame //p' <<<"$now")
    area=$(sed -n 's/^workarea //p' <<<"$now")
    if [ -n "$frame" ] && [ "$frame" = "$area" ] && [ "$now" = "$before" ]; then
      return 0
    fi
    before=$now
    sleep 0.2
  done
  fail "the frame did not settle at the size of the work area ($frame against $area)"
}

# The first window whose name matches the pattern, waiting up to count × pause seconds.
wait_window() {
  local pattern=$1 count=${2:-50} pause=${3:-0.1} found=""
  for _ in $(seq 1 $((count * patience))); do
    found=$(xdotool search --name "$pattern" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep "$pause"
  done
  return 1
}

# File > Exit: the frame writes the report before it asks about saving; waits for the end.
# A second argument is the key that answers the question whether to save the changed drawing.
exit_program() {
  local report=$1 answer=${2:-} before question=""
  # The program that ends is the one this report belongs to; its answers lie beside it.
  state_file=$report.state
  before=$(popups | cut -d' ' -f1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # A closed dialog may leave the keyboard with no window: give it back to the frame.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove $((X + 500)) $((Y + 400))
  xdotool key alt+f
  settle
  xdotool key x
  for _ in $(seq 1 $((50 * patience))); do [ -s "$report" ] && break; sleep 0.1; done
  [ -s "$report" ] || fail "the program wrote no report on closing"
  if [ -n "$answer" ]; then
    # The question is a window of the program's that was not there before File > Exit; the
    # answer goes to it once it is up.
    for _ in $(seq 1 50); do
      question=$(popups | cut -d' ' -f1 | grep -v -x -F -f <(printf '%s\n' $before "$window") | head -n 1 || true)
      [ -n "$question" ] && break
      sleep 0.1
    done
    # A drawing with nothing to save asks nothing and ends at once.
    if [ -n "$question" ]; then
      xdotool windowfocus --sync "$question" 2>/dev/null || true
      settle
      xdotool key "$answer"
    fi
  fi
  for _ in $(seq 1 $((50 * patience))); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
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

# Draws two connected lines the way a user does: picks the connected-lines tool from the
# Draw/Edit tool box's line fly-out, clicks three points on the page and ends the chain with the
# right button. Leaves the frame's position in X and Y and the clicked points in points.
draw_connected_lines() {
  pick_connected_lines_tool

  # Three points on the page, relative to the frame, then the right button ends the chain; the
  # rubber line to the cursor is dropped.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  points=("300 250" "500 450" "700 250")
  for p in "${points[@]}"; do
    read -r px py <<<"$p"
    at "$px" "$py"
    click_here 1
  done
  at 600 550
  click_here 3
}

# Chooses the connected-lines tool from the Draw/Edit tool box's line fly-out.
pick_connected_lines_tool() {
  # The Draw/Edit box docks at the top left of the work area: the tallest box at the left edge.
  read -r _ bx by bw bh < <(popups | awk '$2 < 20' | sort -k5 -n -r | head -n 1) ||
    fail "the Draw/Edit tool box is not on the screen"
  # Square cells of 27 pixels below a 9-pixel drag strip, two columns; in the program's default
  # edition the line tools are the twelfth button (row 6, right column).
  cell=27
  lx=$((bx + 1 + cell + cell / 2))
  ly=$((by + 9 + 5 * cell + cell / 2))
  [ "$ly" -lt $((by + bh)) ] || fail "the Draw/Edit tool box has fewer buttons than expected"

  # Holding the button opens the group's fly-out beside the box; the second tool of the line group
  # draws connected lines. Releasing over it chooses it.
  hold_for_flyout "$lx" "$ly" $((bx + bw)) || fail "holding the line button opened no fly-out"
  read -r _ fx fy _ fh <<<"$flyout"
  xdotool mousemove $((fx + 1 + cell + cell / 2)) $((fy + fh / 2))
  settle
  xdotool mouseup 1
  settle
}

# Rests the pointer on the menu item at frame place $1, $2 until the submenu it opens is up (a
# menu opens its submenu after a pause of its own). The submenu is known by its place, a window
# of the program starting right of the item with the item's height within it, not by being new:
# on a busy machine the pointer may have rested there long enough before this began, and the
# submenu is then up before any list of windows could be taken.
open_submenu() {
  local sx=$((X + $1)) sy=$((Y + $2))
  at "$1" "$2"
  for _ in $(seq 1 $((50 * patience))); do
    popups | awk -v x="$sx" -v y="$sy" '$2 > x && $2 < x + 300 && $3 <= y + 20 && $3 + $5 > y { found = 1 }
      END { exit !found }' && { settle; return 0; }
    sleep 0.1
  done
  fail "resting on the menu item at $1,$2 opened no submenu"
}

# Holds the left button on the tool box button at screen place $1, $2 until its group's fly-out
# opens at the box's right edge $3; sets flyout to it ("id x y width height"). The fly-out is the
# lowest of the windows that appeared there (its name strip lies above it). Fails (1), with the
# button released, when none opens.
hold_for_flyout() {
  local before
  before=$(popups | cut -d' ' -f1 | sort)
  xdotool mousemove "$1" "$2" mousedown 1
  flyout=""
  for _ in $(seq 1 $((50 * patience))); do
    flyout=$(popups | grep -v -F -f <(printf '%s \n' $before) |
      awk -v x="$3" '$2 >= x - 2 && $2 <= x + 4' | sort -k3 -n -r | head -n 1 || true)
    [ -n "$flyout" ] && break
    sleep 0.1
  done
  [ -n "$flyout" ] || { xdotool mouseup 1; return 1; }
  # The fly-out's buttons take the pointer once it has handled its own showing.
  settle
}

# Types the path $1 into the name field of the file dialog that has the keyboard and waits for
# the file to be written; $2 is the failure when it is not.
type_file_name() {
  local focus
  # The keys go to the window with the focus: a slow program maps its file dialog before it
  # hands the focus over, and keys typed then would reach the frame.
  for _ in $(seq 1 $((50 * patience))); do
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [ -n "$focus" ] && [ "$focus" != "$window" ] && break
    sleep 0.1
  done
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 1 $((50 * patience))); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "$2"
  settle
}

# The picture $1 shows the two lines draw_connected_lines drew with the frame at X, Y: dark
# pixels around the middle of each clicked segment (the step lock may move a clicked point by
# up to half a step), where the page is otherwise white. $2 names
# the picture in the failure.
expect_lines_in_picture() {
  local picture=$1 what=$2 seg i j x1 y1 x2 y2 mx my dark
  for seg in "0 1" "1 2"; do
    read -r i j <<<"$seg"
    read -r x1 y1 <<<"${points[$i]}"
    read -r x2 y2 <<<"${points[$j]}"
    mx=$((X + (x1 + x2) / 2)) my=$((Y + (y1 + y2) / 2))
    dark=$(convert "$picture" -crop 31x31+$((mx - 15))+$((my - 15)) +repage -colorspace Gray -format '%[fx:minima]' info:)
    awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }' || fail "no line in the $what near $mx,$my"
  done
}

# Answers the output job's file dialog with the plot file's name and waits for the file. A plot
# file saved where the user has just chosen needs no note: the command is over once it is
# written. $2 names what should have opened the dialog.
give_output_file() {
  wait_window '^Output To File$' >/dev/null || fail "$2 showed no file dialog"
  type_file_name "$1" "no output file was written"
  wait_state '^prompt SELECT A TOOL$' "the output to $1 did not end after the file was chosen" >/dev/null
  [ -s "$1" ] || fail "no output file was written to $1"
  [ -z "$(xdotool search --name '^Information Message$' 2>/dev/null || true)" ] ||
    fail "the plot file $1 was followed by a machining file's note"
  settle
}

# File > Save As under the name $1, waiting until the file is written.
save_drawing_as() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key a
  wait_window '^Save As$' 50 0.1 >/dev/null || fail "File > Save As showed no save dialog"
  type_file_name "$1" "no drawing file was written"
}

# The centre, relative to the frame at X and Y, of the pixels within 24 of (cx, cy) in the picture
# whose colour passes the awk test on r, g and b: a handle is found where the screen shows it.
find_blob() {
  local picture=$1 cx=$2 cy=$3 test=$4 r=24
  convert "$picture" -crop $((2 * r + 1))x$((2 * r + 1))+$((X + cx - r))+$((Y + cy - r)) +repage txt:- |
    awk -v ox=$((cx - r)) -v oy=$((cy - r)) '
      function hex(h,   i, v) { v = 0; for (i = 1; i <= 2; i++) v = v * 16 + index("0123456789ABCDEF", toupper(substr(h, i, 1))) - 1; return v }
      /^[0-9]/ {
        split($1, p, "[,:]")
        for (i = 2; i <= NF; i++) if (substr($i, 1, 1) == "#") {
          r = hex(substr($i, 2, 2)); g = hex(substr($i, 4, 2)); b = hex(substr($i, 6, 2))
          if ('"$test"') { sx += p[1]; sy += p[2]; n++ }
          break
        }
      }
      END { if (n) print ox + int(sx / n + 0.5), oy + int(sy / n + 0.5); else exit 1 }'
}

# Pointer, click, picture and key helpers relative to the frame at X and Y (set them with
# `eval "$(xdotool getwindowgeometry --shell "$window")"`). A click first comes near the point, so
# that the program sees the pointer move onto it as a hand would; $3 is the button (1).
at() { xdotool mousemove $((X + $1)) $((Y + $2)); settle; }
click_at() { at $(($1 - 6)) $(($2 - 4)); at "$1" "$2"; click_here "${3:-1}"; }
shot() { import -window root "${out%.png}-$1.png"; }
key() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key "$@"; settle; }

# Clicks the button $1 (1) where the pointer is and waits for the program to handle it. Two
# clicks of a button at one place within the double-click time make a double click, as they
# would for a hand: a click where the one before fell waits until that time has passed.
last_click=""
click_here() {
  local button=${1:-1} px py lb lx ly lt wait
  read -r px py < <(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
  if [ -n "$last_click" ]; then
    read -r lb lx ly lt <<<"$last_click"
    wait=$(awk -v b="$button" -v lb="$lb" -v dx=$((px - lx)) -v dy=$((py - ly)) -v t="$lt" -v now="$EPOCHREALTIME" \
      'BEGIN { w = (b == lb && dx * dx + dy * dy <= 64) ? t + 0.6 - now : 0; print (w > 0 ? w : 0) }')
    sleep "$wait"
  fi
  xdotool click "$button"
  last_click="$button $px $py $EPOCHREALTIME"
  settle
}

# Answers the print dialog the last step opened with Return: with no printer installed the pages
# go to the PDF printer's file, print.pdf in the home folder. Waits for the file; $1 names the
# step in the failure. Remove the file before the step that prints.
print_to_pdf() {
  wait_window '^Print$' 30 >/dev/null || fail "$1 showed no print dialog"
  wait_active 'Print'
  # While the print dialog is up the prompt lines say what it asks.
  local lines
  lines=$(ask_state | grep -E '^(prompt|help) ')
  grep -qxF "prompt Choose print options" <<<"$lines" && grep -qx "help 661" <<<"$lines" ||
    fail "$1 showed the print dialog with the prompt lines $(tr '\n' ' ' <<<"$lines")"
  xdotool key Return
  for _ in $(seq 1 $((100 * patience))); do [ -s "$work/print.pdf" ] && break; sleep 0.1; done
  [ -s "$work/print.pdf" ] || fail "$1 wrote no PDF"
  settle
}

# The pieces of ink in the picture $1, one line each: the width and height of its box in pixels
# and the share of that box it inks. Specks of fewer than 20 pixels are left out.
ink_pieces() {
  convert "$1" -colorspace Gray -threshold 50% -negate -define connected-components:verbose=true \
    -connected-components 8 null: |
    awk '$NF == "gray(255)" && $4 >= 20 { split($2, b, /[x+]/); printf "%d %d %.3f\n", b[1], b[2], $4 / (b[1] * b[2]) }'
}

# How many pixels of the picture $1 have the colour #$2.
pixels_of() {
  convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -colorspace Gray -format '%[fx:round(mean*w*h)]' info:
}

# File > Import File, with the name $1 typed into its file dialog.
open_import_dialog() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key i
  wait_window '^Import File$' 50 0.1 >/dev/null || fail "File > Import File showed no file dialog"
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
}

# Waits until the help bar shows the text $1; $2 names the step.
expect_help() {
  wait_state "^helptext $1\$" "$2: the help bar shows \"$(ask_state | sed -n 's/^helptext //p')\", not \"$1\"" >/dev/null
}

# Darkest grey (0 black, 1 white) of the 9x9 pixels around the window point $1 $2 on the screen now.
darkness_at() {
  import -window root "$work/now.png"
  convert "$work/now.png" -crop 9x9+$((X + $1 - 4))+$((Y + $2 - 4)) +repage -colorspace Gray -format '%[fx:minima]' info:
}
