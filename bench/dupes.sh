#!/usr/bin/env bash
# Duplicate finder (exact contents) over 20,000 generated files with traps
# (same size but other bytes; same first 64 KiB but other tails) against
# `jdupes -r` on the same tree, in the same run. Prints both times, the sets
# each found and the ratio (ours / jdupes; below 1 is faster).
set -euo pipefail
bin=${ORV_BENCH_BIN:?run through scripts/bench}/orv_bench_dupes
count=${1:-20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" gen "$work/tree" "$count"
echo "tree: $(du -sh "$work/tree" | cut -f1)"
echo "ours:   $("$bin" find "$work/tree")"
jdupes -r -q "$work/tree" > "$work/jdupes.txt"
echo "jdupes: $(grep -c . "$work/jdupes.txt") files in $(grep -c '^$' "$work/jdupes.txt") sets"
hyperfine --style basic --warmup 1 --runs "${ORV_BENCH_RUNS:-5}" --export-json "$work/times.json" \
  -n find_duplicates "$bin find $work/tree" \
  -n "jdupes -r" "jdupes -r -q $work/tree"
python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
ours, peer = r["find_duplicates"]["median"], r["jdupes -r"]["median"]
print(f"find_duplicates median {ours:.3f} s, jdupes -r median {peer:.3f} s, ratio {ours / peer:.2f}")
PY
