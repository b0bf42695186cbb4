#!/usr/bin/env bash
# Opening a folder of 100,000 files in the program under Xvfb: its listing
# time (ORVANEL_TIMING total) against find -printf, the memory it adds, and
# the longest frame gap while it reads and applies the rows.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel >/dev/null
exec python3 "$root/bench/app/open_folder.py" "$bin/../src/app/orvanel" "$root"
