#!/usr/bin/env bash
# 50,000 files of 4 KiB (50 folders of 1,000) copied by a copy job and by
# `cp -r`, on the same disk; the ratio of the job's throughput to cp's
# (bench/jobs/copy_turns.sh says how the two are timed).
set -euo pipefail
bin=${ORV_BENCH_BIN:?set ORV_BENCH_BIN to the benchmark build folder}/orv_bench_jobs_run
base=${ORV_BENCH_TMP:-${ORV_ROOT:-$(pwd)}/build}
mkdir -p "$base"
work=$(mktemp -d "$base/bench-copy-small.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
head -c 4096 /dev/urandom > "$work/block"
python3 - "$work/src" "$work/block" <<'PY'
import os, sys
root, block = sys.argv[1], open(sys.argv[2], 'rb').read()
for d in range(50):
    folder = os.path.join(root, f"d{d:02}")
    os.mkdir(folder)
    for f in range(1000):
        with open(os.path.join(folder, f"f{f:04}.dat"), 'wb') as out:
            out.write(block)
PY
source "$(dirname "$0")/jobs/copy_turns.sh"
copy_turns "$work/src" 0.8
diff -rq "$work/src" "$work/by-job/src" >/dev/null || { echo "copies differ"; exit 1; }
