#!/usr/bin/env bash
# Extracting a zip of 1,000,000 one-byte files, against `bsdtar -xf`: time and
# peak memory (maximum resident set) of each, and their ratios.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
entries=${ORV_ZIP_ENTRIES:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/m.zip" "$entries" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as z:
    for i in range(int(sys.argv[2])):
        z.writestr('d%04d/f%07d.txt' % (i // 1000, i), 'x')
PY
ls -l "$work/m.zip" | awk '{print "zip size: " $5 " bytes, '"$entries"' entries"}'
run() {  # name, command...: one run after a clean destination; prints "<ms> <KB>"
  rm -rf "$work/out" && mkdir "$work/out" && sync
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "${@:2}" >/dev/null 2>&1
  awk '{printf "%d %d\n", $1 * 1000, $2}' "$work/time.txt"
}
declare -a ours peer
for round in 1 2; do  # turn about, so a slow spell of the disk doesn't fall on one side only
  if [ $round = 1 ]; then
    ours+=("$(run ours "$bin/orv_bench_extract_tar" "$work/m.zip" "$work/out")")
    peer+=("$(run bsdtar bsdtar -xf "$work/m.zip" -C "$work/out")")
  else
    peer+=("$(run bsdtar bsdtar -xf "$work/m.zip" -C "$work/out")")
    ours+=("$(run ours "$bin/orv_bench_extract_tar" "$work/m.zip" "$work/out")")
  fi
done
python3 - "${ours[@]}" -- "${peer[@]}" <<'PY'
import statistics, sys
args = sys.argv[1:]
cut = args.index('--')
def parse(xs): return [tuple(map(int, x.split())) for x in xs]
ours, peer = parse(args[:cut]), parse(args[cut + 1:])
def med(rows, k): return statistics.median(r[k] for r in rows)
ot, om, pt, pm = med(ours, 0), med(ours, 1), med(peer, 0), med(peer, 1)
print(f"time: extract {ot:.0f} ms | bsdtar -xf {pt:.0f} ms | ratio {ot / pt:.2f}x")
print(f"peak memory: extract {om / 1024:.0f} MB | bsdtar -xf {pm / 1024:.0f} MB | ratio {om / pm:.2f}x")
PY
