#!/usr/bin/env bash
# Customize under Xvfb and AT-SPI: opening it against opening the rename
# dialog (paired turns, target at most 2x), and "fo" typed into "Find a
# command" with 200 user commands (each keystroke's refill and redraw, p95
# at most 16.7 ms).
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel >/dev/null
exec python3 "$root/bench/app/customize.py" "$bin/../src/app/orvanel" "$root" "$@"
