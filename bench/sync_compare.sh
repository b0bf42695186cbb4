#!/usr/bin/env bash
# Folder comparison of two generated trees of 100,000 entries each (newer and
# resized files, files and folders on one side only) against
# `rsync -an --delete` listing the differences of the same trees, in the same
# run. Prints both times, what each found and the ratio (ours / rsync; below 1
# is faster). rsync lists every file of a folder that is on one side only,
# where the comparison shows the folder as one row.
set -euo pipefail
bin=${ORV_BENCH_BIN:?run through scripts/bench}/orv_bench_sync_compare
count=${1:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" gen "$work" "$count"
echo "ours:  $("$bin" compare "$work/left" "$work/right")"
rsync -an --delete -i "$work/left/" "$work/right/" > "$work/rsync.txt"
echo "rsync: $(grep -c . "$work/rsync.txt") lines ($(grep -c '^>f' "$work/rsync.txt") files to send, $(grep -c '^\*deleting' "$work/rsync.txt") to delete, $(grep -c '^cd' "$work/rsync.txt") folders to make)"
hyperfine --style basic --warmup 1 --runs "${ORV_BENCH_RUNS:-5}" --export-json "$work/times.json" \
  -n compare_for_sync "$bin compare $work/left $work/right" \
  -n "rsync -an --delete" "rsync -an --delete -i $work/left/ $work/right/"
python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
ours, peer = r["compare_for_sync"]["median"], r["rsync -an --delete"]["median"]
print(f"compare_for_sync median {ours:.3f} s, rsync -an --delete median {peer:.3f} s, ratio {ours / peer:.2f}")
PY
