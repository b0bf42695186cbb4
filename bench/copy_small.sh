#!/usr/bin/env bash
# 50,000 files of 4 KiB (50 folders of 1,000) copied by a copy job and by
# `cp -r`, on the same disk; the ratio of the job's throughput to cp's.
set -euo pipefail
bin=${ORV_BENCH_BIN:?set ORV_BENCH_BIN to the benchmark build folder}/orv_bench_jobs_run
base=${ORV_BENCH_TMP:-${ORV_ROOT:-$(pwd)}/build}
mkdir -p "$base"
work=$(mktemp -d "$base/bench-copy-small.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/by-cp" "$work/by-job"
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
sync
start=$(date +%s%N)
cp -r "$work/src" "$work/by-cp/"
sync
end=$(date +%s%N)
cp_ms=$(( (end - start) / 1000000 ))
"$bin" "$work/store.db" copy "$work/src" "$work/by-job" | tee "$work/job.txt"
start=$(date +%s%N)
sync
end=$(date +%s%N)
job_ms=$(( $(awk '$1 == "seconds" {printf "%d", $2 * 1000}' "$work/job.txt") + (end - start) / 1000000 ))
diff -rq "$work/src" "$work/by-job/src" >/dev/null || { echo "copies differ"; exit 1; }
echo "cp -r: ${cp_ms} ms; copy job (from its start to its end, sync included): ${job_ms} ms"
awk -v a="$cp_ms" -v b="$job_ms" 'BEGIN { printf "ratio job/cp throughput: %.2f (target >= 0.8)\n", a / b }'
