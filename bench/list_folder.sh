#!/usr/bin/env bash
# Listing a folder of 100,000 files into entries, against `ls -f` and
# `find -maxdepth 1 -printf` (sizes and times) on the same folder.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/d"
python3 -c "
import os
d = '$work/d'
for i in range(100000): open(os.path.join(d, 'file_%06d.txt' % i), 'w').close()
"
# One run first: entry count, time and the memory the entries take.
"$bin/orv_bench_list_folder" "$work/d"
# All three on the same warm folder, compared by their medians (a shared
# machine's stragglers move the mean).
hyperfine -N -w 5 -r 21 --export-json "$work/r.json" \
  "$bin/orv_bench_list_folder $work/d" \
  "ls -f $work/d" \
  "find $work/d -maxdepth 1 -printf '%s %T@ %p\n'" >/dev/null
python3 - "$work/r.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
ours, ls, find = (x["median"] * 1000 for x in r)
print(f"medians: list_folder {ours:.1f} ms | ls -f {ls:.1f} ms | find -printf {find:.1f} ms")
print(f"ratio vs ls -f: {ours / ls:.2f}x (target 1.5x); vs find: {ours / find:.2f}x")
PY
