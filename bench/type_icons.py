#!/usr/bin/env python3
"""A folder of 3,000 files of 3,000 distinct extensions opened in a real
window with the folder tree shown, its list scrolled a page on as soon as the
rows it shows have their icons, until the last row shows its icon (the
program's own time from going into the folder in a window that has settled
on its parent), icons not yet cached, against
the same folder opened with every icon already in the cache (the same
program, a first window having shown them). Targets: at most 1.5× the cached
case; the trees re-applied at most once between two passes of the fill timer;
no stall of the UI thread over 100 ms. Checked first: every row gets its
icon."""
import os
import statistics
import subprocess

from benchlib import Bench, Cmd, Timing, paired_ratios, take_turns

COUNT = int(os.environ.get("ORV_TYPE_ICONS_COUNT", "3000"))
ENV = {"QT_QPA_PLATFORM": "offscreen"}


def name_of(i):
    # Extensions of letters only, each its own: "aab", "aac", ...
    letters = ""
    n = i + 26 * 26
    while n:
        n, r = divmod(n, 26)
        letters = chr(ord("a") + r) + letters
    return f"file {i:04}.x{letters}"


with Bench("type_icons") as b:
    folder = b.work / "parent" / "types"
    folder.mkdir(parents=True)
    for i in range(COUNT):
        (folder / name_of(i)).write_bytes(b"")
    b.check(len({p.suffix for p in folder.iterdir()}) == COUNT, f"{COUNT} files of {COUNT} distinct extensions")

    def run_once(mode):
        out = subprocess.run([b.bin("type_icons"), folder, mode], capture_output=True, text=True,
                             env=dict(os.environ, **ENV))
        lines = out.stdout.split()
        return out, lines

    for mode in ("cold", "cached"):
        out, lines = run_once(mode)
        b.check(out.returncode == 0 and len(lines) == 6 and int(lines[1]) == COUNT,
                f"{mode}: every one of {COUNT} rows gets its icon ({out.returncode}: {out.stdout.strip()} "
                f"{out.stderr[-300:]})")

    # Each turn also keeps the counts the program printed.
    counts = {"cold": [], "cached": []}

    class Counted(Cmd):
        def __init__(self, label, mode):
            super().__init__(label, [b.bin("type_icons"), folder, mode], env=ENV, own_time=r"\A([0-9.]+)$")
            self.mode = mode

        def measure(self, out_path=None):
            path = b.work / f"out.{self.mode}"
            seconds, rss, cpu = super().measure(path)
            lines = path.read_text().split()
            counts[self.mode].append([float(v) for v in lines[1:]])
            return seconds, rss, cpu

    cold = Counted("icons not cached", "cold")
    cached = Counted("icons cached", "cached")
    t = take_turns([cold, cached])
    b.figure(f"{COUNT} files of distinct types, tree shown, to the last icon", t["icons not cached"],
             t["icons cached"], target=1.5)
    for mode, label in (("cold", "not cached"), ("cached", "cached")):
        rows = counts[mode]
        passes = [r[1] for r in rows]
        icon_passes = [r[2] for r in rows]
        trees = [r[3] for r in rows]
        stall = [r[4] for r in rows]
        b.say(f"{label}: fill passes {statistics.median(passes):.0f} ({min(passes):.0f}-{max(passes):.0f}), "
              f"passes re-applying the trees for icons {statistics.median(icon_passes):.0f} "
              f"({min(icon_passes):.0f}-{max(icon_passes):.0f}), trees re-applied in all "
              f"{statistics.median(trees):.0f} ({min(trees):.0f}-{max(trees):.0f}), longest UI-thread turn "
              f"{statistics.median(stall):.1f} ms ({min(stall):.1f}-{max(stall):.1f})")
    # Icons re-apply the trees only in a pass of the fill timer, once at most.
    over = [r for r in counts["cold"] if r[2] > r[1]]
    worst_stall = max(r[4] for r in counts["cold"] + counts["cached"])
    b.say(f"trees re-applied for icons at most once a fill pass: {'met' if not over else 'MISSED'}; "
          f"no stall over 100 ms: {'met' if worst_stall <= 100 else 'MISSED'} ({worst_stall:.1f} ms)")
    print(f"load average: {os.getloadavg()}")
