#!/usr/bin/env bash
# The folder-format dialog over 100,000 files in the program's real window
# under Xvfb (bench/app/format_dialog.py says what is timed): a letter typed in
# the Columns page's "Find a column".
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
root=${ORV_ROOT:?}
cmake --build "$bin/.." --target orvanel >/dev/null
exec python3 "$root/bench/app/format_dialog.py" "$bin/../src/app/orvanel" "$root" search
