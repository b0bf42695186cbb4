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
# All three on the same warm folder, in three rounds of turned order so that
# a slow spell of the shared machine doesn't fall on one of them only; each is
# judged by the median of all its runs.
ours="$bin/orv_bench_list_folder $work/d"
ls_f="ls -f $work/d"
find_p="find $work/d -maxdepth 1 -printf '%s %T@ %p\n'"
hyperfine -N -w 5 -r 7 --export-json "$work/r1.json" "$ours" "$ls_f" "$find_p" >/dev/null
hyperfine -N -w 5 -r 7 --export-json "$work/r2.json" "$ls_f" "$find_p" "$ours" >/dev/null
hyperfine -N -w 5 -r 7 --export-json "$work/r3.json" "$find_p" "$ours" "$ls_f" >/dev/null
python3 - "$work" <<'PY'
import json, statistics, sys
times = {}
for n in (1, 2, 3):
    for x in json.load(open(f"{sys.argv[1]}/r{n}.json"))["results"]:
        key = "ls" if x["command"].startswith("ls ") else "find" if x["command"].startswith("find ") else "ours"
        times.setdefault(key, []).extend(x["times"])
ours, ls, find = (statistics.median(times[k]) * 1000 for k in ("ours", "ls", "find"))
print(f"medians of {len(times['ours'])} runs each: list_folder {ours:.1f} ms | ls -f {ls:.1f} ms | find -printf {find:.1f} ms")
print(f"ratio vs ls -f: {ours / ls:.2f}x (target 1.5x); vs find: {ours / find:.2f}x")
PY
