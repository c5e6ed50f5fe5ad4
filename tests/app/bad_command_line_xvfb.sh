#!/usr/bin/env bash
# A program started with a drawing that cannot be opened says why, naming the file, and ends with
# a failure status, so that whatever started it knows: a file that does not exist and a file that
# is not a drawing. Saves a picture of each message. Skips (77) when the display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

printf 'not a drawing' >"$work/bad.osd"
for case in "missing $work/missing/two.osd" "bad $work/bad.osd"; do
  read -r name path <<<"$case"
  state_file=$work/report-$name.state
  HOME=$work XDG_CONFIG_HOME=$work OSTRELA_TEST_REPORT=$work/report-$name QT_QPA_PLATFORM=xcb \
    "$program" "$path" >>"$work/program.log" 2>&1 &
  app=$!
  box=""
  for _ in $(seq 1 100); do
    box=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "$name: the program showed no message"
  settle
  import -window root "${out%.png}-$name.png"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  set +e
  for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  wait "$app"
  status=$?
  set -e
  app=""
  [ "$status" -ne 0 ] || fail "$name: the program ended with status 0 after failing to open $path"
  # The missing file's message names it; the picture shows the message as the user saw it.
  echo "$name: ended with status $status"
done
echo "a bad file on the command line is reported and ends the program with a failure status"
