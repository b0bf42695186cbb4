#!/usr/bin/env bash
# The tool band's three searches from the panel, each from the press of its
# button until its result shows, against the peer it is measured by, in
# alternating turns; medians.
#   compare: two trees of 100,000 entries       vs rsync -an --delete (target 1.2x)
#   find *.png: a tree of 200,000 entries       vs find -name '*.png'  (target 1.3x)
#   duplicates: 20,000 files (traps included)   vs jdupes -r           (target 1.2x)
# Prints what each found and the ratios (ours / peer; below 1 is faster).
set -euo pipefail
bin=${ORV_BENCH_BIN:?run through scripts/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/orv_bench_sync_compare" gen "$work/sync" 100000 >/dev/null
"$bin/orv_bench_tools_panel" gen-find "$work/find" 200000 >/dev/null
"$bin/orv_bench_dupes" gen "$work/dupes" 20000 >/dev/null
python3 - "$bin/orv_bench_tools_panel" "$work" "${ORV_BENCH_RUNS:-9}" <<'PY'
import statistics, subprocess, sys, time
panel, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
cases = [
    ("compare", [panel, "sync", f"{work}/sync/left", f"{work}/sync/right"],
     ["rsync", "-an", "--delete", "-i", f"{work}/sync/left/", f"{work}/sync/right/"], "rsync -an --delete", 1.2),
    ("find *.png", [panel, "find", f"{work}/find", "*.png"], ["find", f"{work}/find", "-name", "*.png"],
     "find -name '*.png'", 1.3),
    ("duplicates", [panel, "dupes", f"{work}/dupes"], ["jdupes", "-r", "-q", f"{work}/dupes"], "jdupes -r", 1.2),
]
def ours(cmd):
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    lines = out.splitlines()
    return float(lines[-1].split("=")[1]) / 1000, lines[0]
def peer(cmd):
    start = time.perf_counter()
    out = subprocess.run(cmd, capture_output=True, text=True).stdout
    return time.perf_counter() - start, len(out.splitlines())
for name, mine, theirs, label, target in cases:
    ours(mine), peer(theirs)  # warm-up
    a, b = [], []
    for turn in range(runs):
        # Turns alternate which one goes first.
        if turn % 2 == 0:
            t, said = ours(mine); a.append(t); t2, lines = peer(theirs); b.append(t2)
        else:
            t2, lines = peer(theirs); b.append(t2); t, said = ours(mine); a.append(t)
    o, p = statistics.median(a), statistics.median(b)
    verdict = "met" if o / p <= target else "MISSED"
    print(f"{name}: {said} | {label}: {lines} lines")
    print(f"  ours {o:.3f} s, {label} {p:.3f} s, ratio {o / p:.2f} (target {target}x: {verdict}; medians of {runs})")
PY
