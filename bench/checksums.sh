#!/usr/bin/env bash
# SHA-256 and BLAKE3 of a 1 GiB file (in the page cache) against sha256sum and
# b3sum, in the same run. Checks that the digests agree, then prints each
# median and the ratios (ours / peer; below 1 is faster). b3sum uses every
# core by default; it is also timed on one thread, as the program hashes.
set -euo pipefail
bin=${ORV_BENCH_BIN:?run through scripts/bench}/orv_bench_checksum
size_mib=${1:-1024}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/data.bin
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$file"
cat "$file" > /dev/null
for pair in "sha256 sha256sum" "blake3 b3sum"; do
  set -- $pair
  ours=$("$bin" "$1" "$file" | cut -d' ' -f1)
  peer=$("$2" "$file" | cut -d' ' -f1)
  [ "$ours" = "$peer" ] || { echo "$1 differs: $ours vs $peer" >&2; exit 1; }
  echo "$1 agrees with $2: $ours"
done
hyperfine --style basic --warmup 1 --runs "${ORV_BENCH_RUNS:-5}" --export-json "$work/times.json" \
  -n "ours sha256" "$bin sha256 $file" \
  -n "sha256sum" "sha256sum $file" \
  -n "ours blake3" "$bin blake3 $file" \
  -n "b3sum" "b3sum $file" \
  -n "b3sum 1 thread" "b3sum --num-threads 1 $file"
python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
for name, t in r.items():
    print(f"{name:16s} median {t:.3f} s")
print(f"ours sha256 / sha256sum        {r['ours sha256'] / r['sha256sum']:.2f}")
print(f"ours blake3 / sha256sum        {r['ours blake3'] / r['sha256sum']:.2f}")
print(f"ours blake3 / b3sum            {r['ours blake3'] / r['b3sum']:.2f}")
print(f"ours blake3 / b3sum 1 thread   {r['ours blake3'] / r['b3sum 1 thread']:.2f}")
PY
