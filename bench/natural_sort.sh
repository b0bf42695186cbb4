#!/usr/bin/env bash
# Natural-order sort of 1,000,000 generated names (digits, case, accents)
# against `sort -V` over the same file, in the same run: our stable sort with
# natural_cmp (one thread), `sort -V` as it runs by default (several threads)
# and `sort -V --parallel=1`. Prints the medians and the ratios (ours / peer;
# below 1 is faster).
set -euo pipefail
bin=${ORV_BENCH_BIN:?run through scripts/bench}/orv_bench_natural_sort
count=${1:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" gen "$count" "$work/names.txt"
echo "names: $count ($(du -h "$work/names.txt" | cut -f1))"
hyperfine --style basic --warmup 1 --runs "${ORV_BENCH_RUNS:-5}" --export-json "$work/times.json" \
  -n natural_cmp "$bin sort $work/names.txt $work/ours.txt" \
  -n "sort -V" "sort -V $work/names.txt -o $work/theirs.txt" \
  -n "sort -V --parallel=1" "sort -V --parallel=1 $work/names.txt -o $work/theirs1.txt"
python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
ours = r["natural_cmp"]
for peer in ("sort -V", "sort -V --parallel=1"):
    print(f"natural_cmp {ours:.3f} s vs {peer} {r[peer]:.3f} s: ratio {ours / r[peer]:.2f}")
PY
