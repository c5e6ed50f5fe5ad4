#!/usr/bin/env bash
# The board document types reach the desktop of the user who starts the program: after one start
# in a fresh home, the desktop's own tools (xdg-mime, gio) know a .osb board and a .osl library
# by their extensions and name the program's entry as their default, and opening a board the
# way a file manager does on a double-click starts the program with it. A second start changes
# nothing on disk. Skips (77) when the display or desktop tools are missing.
set -euo pipefail
program=$1
out=$2
drawing=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in xdg-mime gio update-mime-database update-desktop-database; do
  command -v "$tool" >/dev/null || exit 77
done
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# The desktop tools look where the program wrote: the temporary home's data folder, and the
# GNOME way of telling types (by the shared mime database, not by the bytes alone).
export HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work/.local/share XDG_CURRENT_DESKTOP=GNOME
share=$XDG_DATA_HOME

start_program "$work/report"
exit_program "$work/report" n
[ -f "$share/applications/ostrela.desktop" ] || fail "start-up wrote no desktop entry"
[ -f "$share/icons/hicolor/scalable/apps/ostrela.svg" ] || fail "start-up installed no icon"
grep -qF "Exec=\"$(realpath "$program")\" %f" "$share/applications/ostrela.desktop" ||
  fail "the desktop entry does not start this program: $(grep ^Exec "$share/applications/ostrela.desktop")"

cp "$drawing" "$work/board.osb"
cp "$drawing" "$work/parts.osl"
for case in "board.osb application/x-tracorafiletype" "parts.osl application/x-tracoralibfiletype"; do
  read -r file type <<<"$case"
  found=$(xdg-mime query filetype "$work/$file")
  [ "$found" = "$type" ] || fail "the desktop takes $file for $found, not $type"
  default=$(xdg-mime query default "$type")
  [ "$default" = ostrela.desktop ] || fail "the default application of $type is '$default'"
done

# Registering again is idempotent: the files keep their times.
stamps=$(find "$share" -type f \( -name 'ostrela*' \) -printf '%p %T@\n' | sort)
# A file written again within the same second could keep its time: wait until the clock has
# passed the second of the latest file.
latest=$(find "$share" -type f \( -name 'ostrela*' \) -printf '%T@\n' | sort -n | tail -n 1)
for _ in $(seq 1 20); do [ "$(date +%s)" -gt "${latest%.*}" ] && break; sleep 0.1; done
start_program "$work/report-second"
exit_program "$work/report-second" n
[ "$(find "$share" -type f \( -name 'ostrela*' \) -printf '%p %T@\n' | sort)" = "$stamps" ] ||
  fail "a second start wrote the registration again"

# The file manager's double-click: the desktop opens the board with its default application.
# The program it starts inherits this environment: it must show on the virtual display even when
# the suite runs with the offscreen platform.
state_file=$work/report-desktop.state
OSTRELA_TEST_REPORT=$work/report-desktop QT_QPA_PLATFORM=xcb gio open "$work/board.osb" >>"$work/program.log" 2>&1 &
window=$(wait_window "^($edition_title) - .*board\.osb" 75 0.2) || fail "opening board.osb on the desktop did not start the program with it"
app=$(xdotool getwindowpid "$window" 2>/dev/null || true)
wait_frame_settled
import -window root "$out"
xdotool getwindowname "$window"
if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; app=""; fi
echo "the desktop knows the board types and opens a board with the program; picture $out"
