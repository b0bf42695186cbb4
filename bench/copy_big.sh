#!/usr/bin/env bash
# One 2 GiB file copied by a copy job and by `cp -r`, on the same disk; the
# ratio of the job's throughput to cp's.
set -euo pipefail
bin=${ORV_BENCH_BIN:?set ORV_BENCH_BIN to the benchmark build folder}/orv_bench_jobs_run
base=${ORV_BENCH_TMP:-${ORV_ROOT:-$(pwd)}/build}
mkdir -p "$base"
work=$(mktemp -d "$base/bench-copy-big.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/by-cp" "$work/by-job"
dd if=/dev/urandom of="$work/src/big.bin" bs=16M count=128 status=none
sync
# The shared disk's speed drifts: cp and the job take turns (cp, job, job, cp)
# and each side's two times are added.
cp_ms=0
job_ms=0
time_cp() {
  rm -rf "$work/by-cp" && mkdir "$work/by-cp"
  local start end
  start=$(date +%s%N)
  cp -r "$work/src/big.bin" "$work/by-cp/"
  sync
  end=$(date +%s%N)
  cp_ms=$(( cp_ms + (end - start) / 1000000 ))
}
time_job() {
  rm -rf "$work/by-job" "$work/store.db"* && mkdir "$work/by-job"
  local start end s
  "$bin" "$work/store.db" copy "$work/src/big.bin" "$work/by-job" | tee "$work/job.txt"
  start=$(date +%s%N)
  sync
  end=$(date +%s%N)
  s=$(awk '$1 == "seconds" {printf "%d", $2 * 1000}' "$work/job.txt")
  job_ms=$(( job_ms + s + (end - start) / 1000000 ))
}
time_cp
time_job
time_job
time_cp
cmp -s "$work/src/big.bin" "$work/by-job/big.bin" || { echo "copy differs"; exit 1; }
echo "cp -r: ${cp_ms} ms for two copies; copy job (from its start to its end, sync included): ${job_ms} ms for two"
awk -v a="$cp_ms" -v b="$job_ms" 'BEGIN { printf "ratio job/cp throughput: %.2f (target >= 0.95)\n", a / b }'
