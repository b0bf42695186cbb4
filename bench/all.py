#!/usr/bin/env python3
"""Runs every benchmark in turn and prints one table of their figures.

  all.py [--list] [name ...]   (names: only those; --list: print the names)

Every benchmark of bench/ runs: the Python ones (which record their figures
through benchlib) and the shell ones, whose printed lines become rows of the
table as they stand (with "met" or "missed" read from the line, and the load
average before and after the benchmark) unless the program they run recorded
its figures through benchlib too. A benchmark whose check fails, or
which fails to run, gets a row saying so; the others still run.

Each time of the table is the median of its runs with the smallest and the
largest in brackets; the ratio is the median of the paired ratios (our run
of a turn over the peer's of the same turn), with their smallest and
largest; the load is the one-minute load average over the turns.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent

# In the order they run: the display pipeline first, the long disk-bound ones last (the
# 1 GiB archives), then the half hour of the window in long use.
BENCHMARKS = [
    "local_time", "details", "list_folder", "filter", "natural_sort", "rule_match", "dupes", "sync_compare",
    "checksums", "store_filelog", "recycle", "move_delete", "folder_size", "name_search", "tools_panel", "rename",
    "path_completions", "tree_expand", "preview_picture", "picture_hold", "thumbnails", "file_views", "main_window",
    "startup", "scroll_keys", "open_folder", "pipe", "list_archive", "remote_transfer", "remote_window", "copy_small",
    "copy_big", "extract_tar", "extract_zip", "create_archive", "soak",
]
# Modules of bench/ that are no benchmark.
LIBRARIES = {"all", "benchlib", "folders", "copies"}


def every_benchmark():
    """The list above, then any benchmark of bench/ it doesn't name yet."""
    found = sorted({p.stem for p in HERE.glob("*.py")} - LIBRARIES | {p.stem for p in HERE.glob("*.sh")})
    return BENCHMARKS + [n for n in found if n not in BENCHMARKS]


def script_of(name):
    py = HERE / f"{name}.py"
    return [sys.executable, str(py)] if py.exists() else ["bash", str(HERE / f"{name}.sh")]


def free_rows(name, text):
    """The lines a shell benchmark printed, one row each."""
    rows = []
    for line in text.splitlines():
        line = line.strip()
        if not line:
            continue
        low = line.lower()
        met = None
        if re.search(r"\bmissed\b", low):
            met = False
        elif re.search(r"\bmet\b", low):
            met = True
        rows.append({"bench": name, "figure": line, "free": True, "met": met})
    return rows


def fmt_time(s):
    if s is None:
        return ""
    if s < 0.001:
        return f"{s * 1e6:.0f} µs"
    return f"{s * 1000:.1f} ms" if s < 1 else f"{s:.3f} s"


def fmt_spread(median, low, high):
    """A median time and, in brackets, the smallest and largest run, all in
    the median's unit."""
    if median is None:
        return ""
    if low is None or high is None:
        return fmt_time(median)
    scale, unit, digits = (1e6, "µs", 0) if median < 0.001 else (1e3, "ms", 1) if median < 1 else (1, "s", 3)
    return f"{median * scale:.{digits}f} {unit} ({low * scale:.{digits}f}–{high * scale:.{digits}f})"


def fmt_side(r, key):
    return fmt_spread(r.get(f"{key}_s"), r.get(f"{key}_min_s"), r.get(f"{key}_max_s"))


def fmt_ratio(r, key):
    if key not in r:
        return ""
    if f"{key}_min" not in r:
        return f"{r[key]:.2f}"
    return f"{r[key]:.2f} ({r[f'{key}_min']:.2f}–{r[f'{key}_max']:.2f})"


def fmt_load(r):
    load = r.get("load")
    if not load:
        return ""
    text = f"{load[0]:.1f}" if load[0] == load[1] else f"{load[0]:.1f}–{load[1]:.1f}"
    return text + (f" / {r['cores']}" if r.get("cores") else "")


def cell(text):
    """Text for a cell of the table: a "|" in it (a pattern's) would end the cell."""
    return str(text).replace("|", "\\|")


def fmt_mem(r):
    """Peak memory of ours / the peer's, "?" for a side whose is unknown."""
    if "ours_mb" not in r and "peer_mb" not in r:
        return ""
    mb = lambda key: f"{r[key]:.0f}" if key in r else "?"
    return mb("ours_mb") + (f" / {mb('peer_mb')}" if "peer" in r else "")


def table(rows):
    out = ["| Benchmark | Figure | Ours (min–max) | Peer | Peer (min–max) | Ours/peer (min–max) | "
           "CPU ours; peer; ratio | Target | Result | Load / cores | Peak MB ours / peer | Notes |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        if r.get("free"):
            result = {True: "met", False: "MISSED", None: ""}[r["met"]]
            out.append(f"| {r['bench']} | {cell(r['figure'])} | | | | | | | {result} | {fmt_load(r)} | | |")
            continue
        if "failed" in r:
            out.append(f"| {r['bench']} | {cell(r['figure'])} | | | | | | | NO FIGURE: {cell(r['failed'])} | "
                       f"{fmt_load(r)} | | |")
            continue
        target = f"≤ {r['target']}" if "target" in r else ""
        result = ("met" if r["met"] else "MISSED") if "target" in r else ""
        mem = fmt_mem(r)
        cpu = ""
        if r.get("show_cpu"):
            cpu = "; ".join(x for x in (fmt_side(r, "ours_cpu"), fmt_side(r, "peer_cpu"), fmt_ratio(r, "cpu_ratio")) if x)
        notes = "; ".join(x for x in (r.get("rate", ""), r.get("note", "")) if x)
        out.append(f"| {r['bench']} | {cell(r['figure'])} | {fmt_side(r, 'ours')} | {cell(r.get('peer', ''))} | "
                   f"{fmt_side(r, 'peer')} | {fmt_ratio(r, 'ratio')} | {cpu} | {target} | {result} | {fmt_load(r)} | "
                   f"{mem} | {cell(notes)} |")
    return "\n".join(out)


def main(argv):
    if argv[:1] == ["--list"]:
        print("\n".join(every_benchmark()))
        return 0
    names = argv or every_benchmark()
    results = tempfile.NamedTemporaryFile(prefix="orv-bench-results.", suffix=".jsonl", delete=False).name
    env = dict(os.environ, ORV_BENCH_RESULTS=results)
    started = time.time()
    stopped_at = None
    for k, name in enumerate(names):
        print(f"=== {name}", flush=True)
        t0 = time.time()
        load_before = os.getloadavg()[0]
        try:
            if (HERE / f"{name}.py").exists():
                r = subprocess.run(script_of(name), env=env)
            else:
                r = subprocess.run(script_of(name), env=env, stdout=subprocess.PIPE, text=True)
                print(r.stdout, end="", flush=True)
                loads = sorted((load_before, os.getloadavg()[0]))
                # A shell benchmark whose program recorded its figures has its lines in those rows already.
                recorded = any(json.loads(l).get("bench") == name for l in open(results))
                with open(results, "a") as f:
                    for row in [] if recorded else free_rows(name, r.stdout):
                        row.update(load=[round(x, 1) for x in loads], cores=os.cpu_count())
                        f.write(json.dumps(row) + "\n")
        except KeyboardInterrupt:
            # Stopped by hand (Ctrl+C or SIGINT): the table of what ran so far.
            stopped_at = k
            break
        print(f"=== {name}: {time.time() - t0:.0f} s", flush=True)
        if r.returncode != 0:
            seen = [json.loads(l) for l in open(results)]
            if not any(x["bench"] == name and "failed" in x for x in seen):
                with open(results, "a") as f:
                    f.write(json.dumps({"bench": name, "figure": "(run)", "failed": f"exit {r.returncode}"}) + "\n")
    if stopped_at is not None:
        with open(results, "a") as f:
            for name in names[stopped_at:]:
                f.write(json.dumps({"bench": name, "figure": "(run)", "failed": "not run: stopped by hand"}) + "\n")
    rows = [json.loads(l) for l in open(results)]
    os.unlink(results)
    print()
    print(f"All benchmarks: {time.time() - started:.0f} s; times are medians of the turns with the smallest and "
          "largest run in brackets, ratios the medians of the paired ratios ours/peer of each turn (below 1: faster), "
          "the load the one-minute load average over the turns on this machine's cores; Release build.")
    print(table(rows))
    return 1 if any("failed" in r for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
