#!/usr/bin/env bash
# Ctrl+Tab's switcher of 200 tabs against a popup menu of 300 rows in the main
# window under a private X server, each from opening to its first frame, in
# the same run as paired turns (targets: the switcher at most 1.2 times the
# menu, and under 50 ms). Prints the load average beside the figures.
# With ORV_BENCH_OLD_BIN naming the bench folder of an older build, the older
# and this one take turns (ORV_BENCH_ROUNDS rounds each, default 2) under the
# same X server, so the two are compared in one run.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
old=${ORV_BENCH_OLD_BIN:-}
rounds=${ORV_BENCH_ROUNDS:-2}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -z "$old" ]; then
  "$bin/orv_bench_tab_switcher_frames"
else
  for round in $(seq "$rounds"); do
    for which in new old; do
      dir=$bin
      [ "$which" = old ] && dir=$old
      echo "== round $round, $which build"
      "$dir/orv_bench_tab_switcher_frames" 2>/dev/null
      echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    done
  done
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
