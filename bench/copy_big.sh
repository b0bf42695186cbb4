#!/usr/bin/env bash
# One 2 GiB file copied by a copy job and by `cp -r`, on the same disk; the
# ratio of the job's throughput to cp's (bench/jobs/copy_turns.sh says how
# the two are timed).
set -euo pipefail
bin=${ORV_BENCH_BIN:?set ORV_BENCH_BIN to the benchmark build folder}/orv_bench_jobs_run
base=${ORV_BENCH_TMP:-${ORV_ROOT:-$(pwd)}/build}
mkdir -p "$base"
work=$(mktemp -d "$base/bench-copy-big.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
dd if=/dev/urandom of="$work/src/big.bin" bs=16M count=128 status=none
source "$(dirname "$0")/jobs/copy_turns.sh"
copy_turns "$work/src/big.bin" 0.95
cmp -s "$work/src/big.bin" "$work/by-job/big.bin" || { echo "copy differs"; exit 1; }
