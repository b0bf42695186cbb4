#!/usr/bin/env bash
# The main window at 1360 x 840 with two displays under a private X server:
# frame times of a splitter drag and of a window resize, read from the scene
# graph's timing log (95th percentile, target at most 16.7 ms), and a popup
# menu of 300 rows from opening to the frame that shows it (target under
# 50 ms). Three ways of drawing: the default threaded OpenGL loop (whose swap
# waits for the next vertical blank), the basic OpenGL loop on the GUI thread,
# the software scene graph as the toolkit sets it up, and the program's own
# choice on this machine (without a graphics device: software, with the
# picture shared with the X server).
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb
export QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" QSG_RENDER_TIMING=1
run() {  # run <way> <mode>
  local way=$1 mode=$2
  case $way in
    threaded) env -u QT_QUICK_BACKEND ORV_BENCH_TOOLKIT_SETUP=1 QSG_RENDER_LOOP=threaded "$bin/orv_bench_main_window_frames" "$mode" ;;
    basic) env -u QT_QUICK_BACKEND ORV_BENCH_TOOLKIT_SETUP=1 QSG_RENDER_LOOP=basic "$bin/orv_bench_main_window_frames" "$mode" ;;
    software) QT_QUICK_BACKEND=software ORV_BENCH_TOOLKIT_SETUP=1 "$bin/orv_bench_main_window_frames" "$mode" ;;
    program) env -u QT_QUICK_BACKEND -u QT_XCB_NO_MITSHM "$bin/orv_bench_main_window_frames" "$mode" ;;
  esac
}
for way in threaded basic software program; do
  for mode in drag resize; do run $way $mode 2>"$work/$way-$mode.log" >/dev/null; done
  echo "$way: $(run $way popup 2>/dev/null)"
done
python3 - "$work" <<'PY'
import re, statistics, sys
def p95(values):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(0.95 * (len(values) - 1))))] if values else 0
for way in ("threaded", "basic", "software", "program"):
    for mode in ("drag", "resize"):
        text = open(f"{sys.argv[1]}/{way}-{mode}.log", errors="replace").read()
        text = text[text.find("bench: start"):text.find("bench: end")]
        total = [int(m) for m in re.findall(r"rendered (?:with '\w+' renderloop )?in (\d+)ms", text)]
        swap = [int(m) for m in re.findall(r"swap=(\d+)", text)]
        polish = [int(m) for m in re.findall(r"polish=(\d+)", text)]
        interval = [int(m) for m in re.findall(r"[Ff]rameDelta=(\d+)", text)]
        if way == "threaded":
            interval = [int(m) for m in re.findall(r"polishAndSync: start, elapsed since last call: (\d+) ms", text)]
        work = [t - s for t, s in zip(total, swap)]
        if way == "threaded":  # the GUI thread's polish is logged apart
            work = [w + p for w, p in zip(work, polish)]
        verdict = "met" if p95(total) <= 16.7 else "missed"
        print(f"{way:8} {mode:6}: {len(total)} frames; frame p95 {p95(total)} ms (median {statistics.median(total) if total else 0}),"
              f" without the swap p95 {p95(work)} ms, frame interval p95 {p95(interval)} ms -> 16.7 ms {verdict}")
PY
