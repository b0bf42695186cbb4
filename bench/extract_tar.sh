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
hyperfine -N -w 1 -r 5 --export-json "$work/r.json" \
  --prepare "bash -c 'rm -rf $work/o1 $work/o2 && mkdir $work/o1 $work/o2 && sync'" \
  "$bin/orv_bench_extract_tar $work/t.tar $work/o1" \
  "bsdtar -xf $work/t.tar -C $work/o2" >/dev/null
python3 - "$work/r.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
ours, peer = (x["median"] * 1000 for x in r)
print(f"medians: extract {ours:.0f} ms | bsdtar -xf {peer:.0f} ms | ratio {ours / peer:.2f}x (target 1.1x)")
PY
