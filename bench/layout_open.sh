#!/usr/bin/env bash
# Opening a saved layout of four windows with ten tabs each (`--send layout`)
# in the running program under Xvfb, to a still screen with every window
# showing its active folder, against the program's start from those windows
# (each start opens one window, its last session): against one start and
# against four, in the same run as paired turns.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel orvanel-ui >/dev/null
exec python3 "$root/bench/app/layout_open.py" "$bin/../src/app/orvanel" "$root"
