#!/usr/bin/env bash
# Extracting a 1 GiB tar, against `bsdtar -xf`.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
for i in $(seq 1 16); do head -c 64M /dev/urandom > "$work/src/big_$i.bin"; done
python3 -c "
import os
for i in range(2000): open(os.path.join('$work/src', 'small_%04d.txt' % i), 'w').write('y' * 4096)
"
(cd "$work/src" && bsdtar -cf ../t.tar .)
rm -rf "$work/src"
ls -l "$work/t.tar" | awk '{print "tar size: " $5 " bytes"}'
ours="$bin/orv_bench_extract_tar $work/t.tar $work/o1"
peer="bsdtar -xf $work/t.tar -C $work/o2"
# Three rounds in turn-about order, so that a slow spell of a shared disk
# doesn't fall on one side only; the medians of all runs are compared.
for round in 1 2 3; do
  if [ $round = 2 ]; then first=$peer second=$ours; else first=$ours second=$peer; fi
  hyperfine -N -w 1 -r 3 --export-json "$work/r$round.json" \
    --prepare "bash -c 'rm -rf $work/o1 $work/o2 && mkdir $work/o1 $work/o2 && sync'" \
    "$first" "$second" >/dev/null
done
python3 - "$work" <<'PY'
import json, statistics, sys
times = {}
for n in (1, 2, 3):
    for x in json.load(open(f"{sys.argv[1]}/r{n}.json"))["results"]:
        times.setdefault("bsdtar" if x["command"].startswith("bsdtar") else "ours", []).extend(x["times"])
ours, peer = (statistics.median(times[k]) * 1000 for k in ("ours", "bsdtar"))
print(f"medians of {len(times['ours'])} runs each: extract {ours:.0f} ms | bsdtar -xf {peer:.0f} ms | ratio {ours / peer:.2f}x (target 1.1x)")
PY
