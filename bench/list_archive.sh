#!/usr/bin/env bash
# Listing a 10,000-entry zip and tar.gz, against `bsdtar -tvf`.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
python3 -c "
import os
for d in range(100):
    p = os.path.join('$work/src', 'dir%03d' % d)
    os.mkdir(p)
    for i in range(99):
        open(os.path.join(p, 'file_%03d.txt' % i), 'w').write('x' * (i * 37))
"
(cd "$work/src" && bsdtar -cf ../t.zip --format zip . && bsdtar -czf ../t.tar.gz .)
for a in t.zip t.tar.gz; do
  "$bin/orv_bench_list_archive" "$work/$a"
  hyperfine -N -w 3 -r 15 --export-json "$work/$a.json" \
    "$bin/orv_bench_list_archive $work/$a" "bsdtar -tvf $work/$a" >/dev/null
  python3 - "$work/$a.json" "$a" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
ours, peer = (x["mean"] * 1000 for x in r)
print(f"{sys.argv[2]}: list_archive {ours:.1f} ms | bsdtar -tvf {peer:.1f} ms | ratio {ours / peer:.2f}x (target 1.2x)")
PY
done
