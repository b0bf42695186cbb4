#!/usr/bin/env bash
# The instance pipe: `orvanel --send help` end to end, and requests per second
# over the socket.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel >/dev/null
exec python3 "$root/bench/app/pipe.py" "$bin/../src/app/orvanel"
