#!/usr/bin/env bash
# Keys scrolling the program's real window under Xvfb: PageDown to its first
# frame, and to the last frame before the window is idle again.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel >/dev/null
exec python3 "$root/bench/app/scroll_keys.py" "$bin/../src/app/orvanel" "$root"
