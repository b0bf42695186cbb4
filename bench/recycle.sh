#!/usr/bin/env bash
# 10,000 files sent to the Trash by a recycle job and by `trash-put`, each
# into a trash of its own on the same disk; the ratio of their speeds.
set -euo pipefail
bin=${ORV_BENCH_BIN:?set ORV_BENCH_BIN to the benchmark build folder}/orv_bench_jobs_run
command -v trash-put >/dev/null || { echo "trash-put is not installed (package trash-cli)"; exit 1; }
base=${ORV_BENCH_TMP:-${ORV_ROOT:-$(pwd)}/build}
mkdir -p "$base"
work=$(mktemp -d "$base/bench-recycle.XXXXXX")
trap 'rm -rf "$work"' EXIT
for who in job tool; do
  mkdir -p "$work/$who/files" "$work/$who/xdg"
  (cd "$work/$who/files" && seq -f "f%05g.txt" 1 10000 | xargs touch)
done
sync
start=$(date +%s%N)
(cd "$work/tool/files" && XDG_DATA_HOME="$work/tool/xdg" find . -maxdepth 1 -type f -print0 | XDG_DATA_HOME="$work/tool/xdg" xargs -0 trash-put)
end=$(date +%s%N)
tool_ms=$(( (end - start) / 1000000 ))
XDG_DATA_HOME="$work/job/xdg" "$bin" "$work/store.db" recycle "$work/job/files" | tee "$work/job.txt"
job_ms=$(awk '$1 == "seconds" {printf "%d", $2 * 1000}' "$work/job.txt")
left_tool=$(ls "$work/tool/files" | wc -l)
left_job=$(ls "$work/job/files" | wc -l)
echo "trash-put: ${tool_ms} ms ($left_tool left); recycle job (from its start to its end): ${job_ms} ms ($left_job left)"
awk -v a="$tool_ms" -v b="$job_ms" 'BEGIN { printf "ratio job/trash-put speed: %.2f\n", a / b }'
