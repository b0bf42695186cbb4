#!/usr/bin/env bash
# The window with two full toolbars narrowed from 1360 to 720 px and back:
# no frame over 16.7 ms while the toolbars re-fit (QSG_RENDER_TIMING).
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel >/dev/null
exec python3 "$root/bench/app/toolbar_fit.py" "$bin/../src/app/orvanel" "$root"
