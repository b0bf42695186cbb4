#!/usr/bin/env bash
# `orvanel --send select '*.txt'` over a folder of 100,000 files, end to end.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel >/dev/null
exec python3 "$root/bench/app/select_pipe.py" "$bin/../src/app/orvanel" "$root"
