#!/usr/bin/env bash
# Ctrl+Tab's switcher of 200 tabs against a popup menu of 300 rows in the main
# window under a private X server, each from opening to its first frame, in
# the same run as paired turns (targets: the switcher at most 1.2 times the
# menu, and under 50 ms). Prints the load average beside the figures.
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
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bin/orv_bench_tab_switcher_frames"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
