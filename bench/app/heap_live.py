#!/usr/bin/env python3
"""What a moment of the soak left live: from a raw heaptrack record of the
program (ORV_BENCH_WRAP="heaptrack -r -o FILE") and the soak's maps of the
same run (ORV_SOAK_MAPS=DIR), the blocks made between two readings that are
still live, the same blocks, at every later reading, by owner (the first
frame in the program's own code), with the bytes and the blocks of each; and
all that is live at the last reading by when it was made (before, between or
after the two readings).

usage: heap_live.py RAW.zst MAPS_DIR FROM TO [LATER ...]
  FROM, TO, LATER: minutes of readings, as the maps' file names give them
  (7.00 8.16 9.17 10.25). The record's clock starts with the program, whose
  start the maps give."""
import bisect
import collections
import functools
import re
import subprocess
import sys
from pathlib import Path


def reading(maps_dir, minute):
    """The wall clock time of a reading and the program's start, from its maps."""
    path = Path(maps_dir) / f"maps-{float(minute):05.2f}.txt"
    head = dict(line.split(": ", 1) for line in path.read_text().splitlines()[:3] if ": " in line)
    return float(head["wall"]), float(head["started"])


def live_at(raw, times_ms):
    """The live blocks (address -> size, trace, ms made) at each time, the
    traces (ip, parent) and the modules (path, base, end) of the record."""
    p = subprocess.Popen(["zstdcat", raw], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                         bufsize=1 << 20)
    live, traces, modules, exe, snaps, now = {}, [(0, 0)], [], "", [], 0
    for line in p.stdout:
        kind = line[0]
        if kind == "+":
            f = line[2:].split()
            if len(f) != 3:
                break  # a record cut short
            live[f[2]] = (int(f[0], 16), int(f[1], 16), now)
        elif kind == "-":
            live.pop(line[2:-1], None)
        elif kind == "t":
            ip, parent = line[2:].split()
            traces.append((int(ip, 16), int(parent, 16)))
        elif kind == "x":
            exe = line[2:].rstrip("\n").split(" ", 1)[1]
        elif kind == "m":
            f = line[2:].split()
            if len(f) >= 2 and f[1] == "-":
                modules = []
            elif len(f) >= 5:
                base = int(f[2], 16)
                ends = [int(f[i], 16) + int(f[i + 1], 16) for i in range(3, len(f) - 1, 2)]
                modules.append((exe if f[1] == "x" else f[1], base, base + max(ends)))
        elif kind == "c":
            now = int(line[2:], 16)
            while len(snaps) < len(times_ms) and now >= times_ms[len(snaps)]:
                snaps.append(dict(live))
    p.kill()
    p.wait()
    while len(snaps) < len(times_ms):
        snaps.append(dict(live))
    return snaps, traces, sorted(modules, key=lambda m: m[1])


class Symbols:
    """Function names of return addresses, from each module's symbol tables."""

    def __init__(self, modules):
        self.modules = modules
        self.starts = [m[1] for m in modules]
        self.tables = {}

    def table(self, path):
        if path not in self.tables:
            rows = []
            for args in (["nm", "-C", "--defined-only", path], ["nm", "-D", "-C", "--defined-only", path]):
                for line in subprocess.run(args, capture_output=True, text=True).stdout.splitlines():
                    parts = line.split(" ", 2)
                    if len(parts) == 3 and parts[1] in "tTwW" and re.fullmatch(r"[0-9a-f]+", parts[0]):
                        rows.append((int(parts[0], 16), parts[2]))
                if rows:
                    break
            rows.sort()
            self.tables[path] = ([r[0] for r in rows], [r[1] for r in rows])
        return self.tables[path]

    @functools.lru_cache(maxsize=None)
    def name(self, ip):
        i = bisect.bisect_right(self.starts, ip) - 1
        if i < 0 or ip >= self.modules[i][2]:
            return hex(ip)
        path, base, _ = self.modules[i]
        addrs, names = self.table(path)
        j = bisect.bisect_right(addrs, ip - base - 1) - 1
        return (names[j] if j >= 0 else hex(ip - base)) + " [" + path.rsplit("/", 1)[-1] + "]"


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    raw, maps_dir, minutes = sys.argv[1], sys.argv[2], sys.argv[3:]
    walls = [reading(maps_dir, m) for m in minutes]
    times = [(wall - started) * 1000 for wall, started in walls]
    snaps, traces, modules = live_at(raw, times)
    symbols = Symbols(modules)

    def frames(t):
        out = []
        while t and len(out) < 40:
            ip, t = traces[t]
            out.append(symbols.name(ip))
        return out

    t0, t1 = times[0], times[1]
    when = collections.Counter()
    for size, _, made in snaps[-1].values():
        when["before" if made < t0 else "between" if made < t1 else "after"] += size
    print(f"live at minute {minutes[-1]} by when made (MB): " +
          ", ".join(f"{k} {v / 1e6:.2f}" for k, v in when.items()))
    later = snaps[2:]
    kept, blocks, example = collections.Counter(), collections.Counter(), {}
    for ptr, (size, trace, made) in later[0].items():
        if t0 <= made < t1 and all(s.get(ptr, (0, 0, -1))[2] == made for s in later):
            fr = frames(trace)
            owner = next((f for f in fr if "orv::" in f), " < ".join(fr[1:4]))
            kept[owner] += size
            blocks[owner] += 1
            example.setdefault(owner, fr)
    print(f"made between minutes {minutes[0]} and {minutes[1]}, live at every later reading: "
          f"{sum(kept.values()) / 1e6:.3f} MB in {sum(blocks.values())} blocks")
    for owner, size in kept.most_common(25):
        print(f"  {size / 1e3:8.1f} KB in {blocks[owner]:5d} blocks: {owner[:200]}")
        for f in example[owner][:8]:
            print(f"        {f[:200]}")


if __name__ == "__main__":
    main()
