#!/usr/bin/env bash
# A new board as a new user makes it: two round pads placed with the board tool box at typed
# points, the Linear Track button from the first pad's centre to the second's, ended with the right
# button. The track must take the track width. File > Make PCB... then makes the solder side for
# the edition's board plotter into a file without the "unexpected lines" warning, and the job,
# read back as HP-GL and rendered by the independent reader, must go round the joined copper: the
# cut keeps the same distance from both sides of the track and never crosses the line between
# the pads. Saves pictures of the board, the made paths and the rendered job. Skips (77) when the
# virtual display tools are missing.
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_common.sh
source "$here/xvfb_common.sh"

type_point() {
  xdotool mousemove $((X + 73)) $((Y + 74)); click_here 1
  xdotool key ctrl+a
  xdotool type --delay 30 "$1mm"
  xdotool key Tab ctrl+a
  xdotool type --delay 30 "$2mm"
  xdotool key Return
  settle
}

export OSTRELA_TEST_REPORT_ATTRIBUTES=1
start_program "$work/report"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Round pads from the board tool box.
xdotool mousemove $((X + 16)) $((Y + 164)); click_here 1
type_point 30 30
type_point 70 30
xdotool key Escape
settle
# Linear Track from the board tool box, from centre to centre, ended with the right button on
# the page.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove $((X + 43)) $((Y + 137)); click_here 1
type_point 30 30
type_point 70 30
xdotool mousemove $((X + 700)) $((Y + 600))
settle
click_here 3
shot board

# File > Make PCB...: the board plotter, writing to a file, the solder side alone.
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
shot question
# The question, not a warning about unexpected lines, comes first.
convert "${out%.png}-question.png" -crop "$(xwininfo -id "$question" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF}
  /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print w "x" h "+" x "+" y}')" +repage \
  "$work/question.png"
xdotool getwindowname "$question" | grep -qi 'warning\|error' && fail "Make PCB warned: see ${out%.png}-question.png"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key y
target=$work/board.plt
give_output_file "$target" "Yes to the solder side"
cp "$target" "${out%.png}-job.plt"
settle
import -window root "$out"
[ -z "$(popups | cut -d' ' -f1 | grep -v -x -F -f <(printf '%s\n' $before))" ] ||
  fail "a message is left on the screen after the output"
exit_program "$work/report" n

# The track took the track width.
grep -A4 '^other CPath' "$work/report" | grep -q '^attributes fill 0 pen 1 1.9050' ||
  fail "the track is not 1.905 mm wide: $(grep -A4 '^other CPath' "$work/report")"

if command -v hp2xx >/dev/null; then
  (cd "$work" && hp2xx -q -m png -f job.png board.plt >/dev/null 2>&1) || fail "the HP-GL reader refused the job"
  cp "$work/job.png" "${out%.png}-job.png"
fi
/usr/bin/python3 - "$target" <<'PY' || fail "the isolation path does not go round the joined copper"
import math, re, sys
# Plotter steps of 0.025 mm; the drawing is symmetric about x = 50, so the turned-over solder
# side lies where it was drawn.
step = 0.025
text = open(sys.argv[1]).read().replace("\r", "").replace("\n", "")
runs, run, pos = [], [], None
down = False
for cmd, args in re.findall(r"(PU|PD|PA|AA)([-0-9.,]*);", text):
    values = [float(v) for v in args.split(",") if v]
    if cmd == "AA":
        # An arc about the centre through the sweep in degrees, drawn while the pen is down.
        cx, cy, sweep = values[0] * step, values[1] * step, values[2]
        r0 = math.dist(pos, (cx, cy))
        a0 = math.atan2(pos[1] - cy, pos[0] - cx)
        n = max(2, int(abs(sweep) / 2))
        pts = [(cx + r0 * math.cos(a0 + math.radians(sweep) * i / n), cy + r0 * math.sin(a0 + math.radians(sweep) * i / n))
               for i in range(1, n + 1)]
        if down:
            if not run:
                run = [pos]
            run += pts
        pos = pts[-1]
        continue
    nums = [v * step for v in values]
    pts = list(zip(nums[0::2], nums[1::2]))
    if cmd in ("PU", "PD"):
        down = cmd == "PD"
    if cmd == "PU":
        if len(run) > 1:
            runs.append(run)
        run = [pts[-1]] if pts else []
    elif cmd == "PD":
        if not run and pos:
            run = [pos]
        run += pts
    if pts:
        pos = pts[-1]
if len(run) > 1:
    runs.append(run)
a, b, yc = (30.0, 30.0), (70.0, 30.0), 30.0
def dist_centres(p):
    return min(math.dist(p, a), math.dist(p, b))
# Hole marks lie well inside the pads, and a plotted board fills its copper with level rows, each
# a stroke of its own or run on from the row before it (level, link, level, ...); the cut round
# the copper is the rest.
def hatch_rows(r):
    return len(r) % 2 == 0 and all(abs(r[i][1] - r[i + 1][1]) < 1e-9 for i in range(0, len(r), 2))
path = [r for r in runs if len(r) > 2 and not hatch_rows(r) and max(dist_centres(p) for p in r) > 1.2]
if not path:
    sys.exit("no isolation path in the job")
points = []
for r in path:
    for p, q in zip(r, r[1:]):
        n = max(1, int(math.dist(p, q) / 0.05))
        points += [(p[0] + (q[0] - p[0]) * i / n, p[1] + (q[1] - p[1]) * i / n) for i in range(n + 1)]
# The cut never crosses the line between the pad centres.
for r in path:
    for p, q in zip(r, r[1:]):
        if (p[1] - yc) * (q[1] - yc) < 0:
            x = p[0] + (q[0] - p[0]) * (yc - p[1]) / (q[1] - p[1])
            if a[0] - 0.01 <= x <= b[0] + 0.01:
                sys.exit("the cut crosses the track at x = %.3f" % x)
# Midway between the pads the cut runs along both sides of the track at one distance, no nearer
# its centre line than its half width (0.9525 mm) and the tool's radius (0 for a pen plot).
mid = [p for p in points if 45.0 <= p[0] <= 55.0]
above = [p[1] - yc for p in mid if p[1] > yc]
below = [yc - p[1] for p in mid if p[1] < yc]
if not above or not below:
    sys.exit("the cut does not run along both sides of the track")
off = min(above + below)
if max(above + below) - off > 0.06 or off < 0.9525 - 0.03:
    sys.exit("the cut beside the track is %.3f to %.3f mm from its centre line" % (off, max(above + below)))
# Round each pad the cut is a circle about its centre, further out than the track's side.
for c in (a, b):
    ring = [math.dist(p, c) for p in points if math.dist(p, c) < 6.0 and abs(p[1] - yc) > off + 0.1]
    if not ring:
        sys.exit("no cut round the pad at %s" % (c,))
    if max(ring) - min(ring) > 0.06 or min(ring) < off:
        sys.exit("the cut round the pad at %s is %.3f to %.3f mm from its centre" % (c, min(ring), max(ring)))
print("track side %.3f mm, %d cut points checked" % (off, len(points)))
PY
echo "two pads joined by a track are isolated as one piece of copper; pictures beside $out"
