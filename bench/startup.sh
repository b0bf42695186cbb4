#!/usr/bin/env bash
# The program's start under Xvfb against pcmanfm-qt (installed for the
# benchmark when missing) on the same folder: exec to the window mapped, to
# its first frame and to a still window showing the folder, with the CPU of
# the start; against a bare 1360 x 840 Qt Quick window of Qt's own `qml`
# runtime; and the resident memory with one and with two windows.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel orv_bench_quick_window_floor >/dev/null
exec python3 "$root/bench/app/startup.py" "$bin/../src/app/orvanel" "$root"
