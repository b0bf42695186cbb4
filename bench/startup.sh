#!/usr/bin/env bash
# The program's start under Xvfb: exec to the first frame of its main window
# against a bare 1360 x 840 Qt Quick window of Qt's own `qml` runtime, and its
# resident memory with one and with two windows.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel >/dev/null
exec python3 "$root/bench/app/startup.py" "$bin/../src/app/orvanel" "$root"
