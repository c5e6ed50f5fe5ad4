#!/usr/bin/env bash
# The file type chosen in File > Export File and File > Save As, in the real program on a virtual
# X display: for every type of each dialog's list, a name typed without an extension is written
# with that type's extension and in its format. Each file's first bytes name its format, the
# pictures are read by ImageMagick, and a second start of the program reads every file back
# through File > Import File. Skips (77) when the virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v identify >/dev/null || exit 77
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

# Export File's types in the order of its list, and Save As's; "All Files" keeps the drawing's
# own type, which the last save made Minsela's.
export_types=(aff bmp osb osd osl osl osq fx3 dxf emf gif plt jpg png tif wmf)
save_types=(osd osb osy osy)
files=$work/files
mkdir -p "$files"

# Chooses the type $1 (from 1) in the file dialog that has the keys, types the name $2 and
# presses Return; then answers whatever the program asks before it writes (the picture's
# resolution, the DXF options, the metafile question) with Return until the file $3 is there.
save_through_dialog() {
  local index=$1 name=$2 file=$3 title=$4 answer modal active
  wait_active "$title"
  # The type list follows the name field; Home makes its first type current, as a hand would.
  xdotool key Tab Home
  for _ in $(seq 2 "$index"); do xdotool key Down; done
  settle
  xdotool key shift+Tab ctrl+a
  xdotool type --delay 20 "$name"
  settle
  shot "$(basename "$file" | tr ' ' _)"
  xdotool key Return
  for _ in $(seq 1 $((100 * patience))); do
    [ -s "$file" ] && break
    answer=$(ask_state)
    modal=$(sed -n 's/^modal //p' <<<"$answer")
    active=$(sed -n 's/^active //p' <<<"$answer")
    if [ -n "$modal" ] && [ "$modal" = "$active" ] && [ "$modal" != "$title" ]; then
      xdotool key Return
      settle
    fi
    sleep 0.1
  done
  [ -s "$file" ] || fail "type $index of $title with the name \"$(basename "$name")\" did not write $file: $(ls "$files")"
  settle
}

start_program "$work/report1"
draw_connected_lines
letters=(a b c d e f g h i j k l m n o p)
for i in "${!export_types[@]}"; do
  ext=${export_types[$i]}
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key e
  wait_window '^Export File$' 50 0.1 >/dev/null || fail "File > Export File showed no file dialog"
  save_through_dialog $((i + 1)) "$files/Board R9 ${letters[$i]}" "$files/Board R9 ${letters[$i]}.$ext" "Export File"
done
for i in "${!save_types[@]}"; do
  ext=${save_types[$i]}
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f
  settle
  xdotool key a
  wait_window '^Save As$' 50 0.1 >/dev/null || fail "File > Save As showed no file dialog"
  save_through_dialog $((i + 1)) "$files/TypeTest ${letters[$i]}" "$files/TypeTest ${letters[$i]}.$ext" "Save As"
done
exit_program "$work/report1" n
# One file for each type and nothing else: no name without an extension, none with another.
count=$(find "$files" -type f | wc -l)
[ "$count" -eq $((${#export_types[@]} + ${#save_types[@]})) ] || fail "the dialogs wrote $count files: $(ls "$files")"

# The first bytes of each file name its format; the pictures are read as the format they claim.
magic() { head -c "$2" "$1" | od -An -tx1 | tr -d ' \n'; }
for i in "${!export_types[@]}"; do
  file="$files/Board R9 ${letters[$i]}.${export_types[$i]}"
  case ${export_types[$i]} in
    aff | osq) [ "$(head -c 4 "$file")" = Draw ] || fail "$file is no Acorn Draw file" ;;
    osb | osd | osl) [ "$(magic "$file" 8)" = 076f726c616f7364 ] || fail "$file is no drawing file" ;;
    fx3) head -c 24 "$file" | grep -q '^KV_DATA DRAWING COMMFILE' || fail "$file is no COMMS file" ;;
    dxf) head -c 64 "$file" | tr -d '\r' | grep -qx 'SECTION' || fail "$file is no DXF file" ;;
    emf) [ "$(od -An -tx1 -j 40 -N 4 "$file" | tr -d ' \n')" = 20454d46 ] || fail "$file is no enhanced metafile" ;;
    wmf) [ "$(magic "$file" 4)" = d7cdc69a ] || [ "$(magic "$file" 4)" = 01000900 ] || fail "$file is no Windows metafile" ;;
    plt) head -c 2 "$file" | grep -qE '^(IN|PA|SP|PU)' || fail "$file is no HP-GL file" ;;
    bmp | gif | jpg | png | tif)
      want=$(tr a-z A-Z <<<"${export_types[$i]}" | sed 's/JPG/JPEG/; s/TIF/TIFF/')
      # ImageMagick names a bitmap of the third version BMP3.
      [[ "$(identify -format '%m\n' "$file" | head -n 1)" == "$want"* ]] || fail "$file is no $want picture" ;;
  esac
done
for i in "${!save_types[@]}"; do
  file="$files/TypeTest ${letters[$i]}.${save_types[$i]}"
  [ "$(magic "$file" 8)" = 076f726c616f7364 ] || fail "$file is no drawing file"
done

# Every file read back by the program's own reader: each import adds to the drawing.
start_program "$work/report2"
eval "$(xdotool getwindowgeometry --shell "$window")"
shapes() { ask_state | sed -n 's/^shapes //p'; }
while IFS= read -r file; do
  before=$(shapes)
  open_import_dialog "$file"
  xdotool key Return
  after=$before
  for _ in $(seq 1 $((100 * patience))); do
    answer=$(ask_state)
    after=$(sed -n 's/^shapes //p' <<<"$answer")
    [ "$after" -gt "$before" ] && break
    modal=$(sed -n 's/^modal //p' <<<"$answer")
    active=$(sed -n 's/^active //p' <<<"$answer")
    if [ -n "$modal" ] && [ "$modal" = "$active" ]; then
      xdotool key Return
    else
      # An import placed by the pointer lands where it is clicked.
      grep -q '^busy 0' <<<"$answer" && [ -z "$modal" ] && click_at 500 400
    fi
    settle
    sleep 0.1
  done
  [ "$after" -gt "$before" ] || fail "File > Import File read nothing from $file"
  key Escape
done < <(find "$files" -type f | sort)
import -window root "$out"
exit_program "$work/report2" n
echo "every type of Export File and Save As wrote its own extension and format; picture $out"
