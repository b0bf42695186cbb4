#!/usr/bin/env python3
"""Typing one more letter in the path box over a folder of 20,000
subfolders in a real window: from the changed text ("a" becoming "a1") until the completion menu
holds its rows and a frame with it is drawn (the program's own time). Target:
within 150 ms. Peer: listing the same folders with GNU find, filtering and
sorting them with sort -V (the work a completion does, without a window).
Checked first: 40 completions come, and find gives the same first names.
Also timed: the first letter in a freshly opened window, while the folder's
20,000 subfolders are still being measured (their sizes reach the window in
batches); it must not wait behind that work. Both figures are latencies of
one key (no run to lengthen)."""
import subprocess

from benchlib import Bench, Cmd, take_turns

COUNT = 20_000

with Bench("path_completions") as b:
    big = b.work / "big"
    big.mkdir(parents=True)
    for i in range(COUNT):
        (big / f"a{i}").mkdir()
    argv = [b.bin("path_completions"), big, "a", "a1", "a12"]
    out = subprocess.run(argv, capture_output=True, text=True, env=None)
    lines = out.stdout.strip().splitlines()
    b.check(out.returncode == 0 and len(lines) == 4 and all(l.split()[1] == "40" for l in lines[:3]),
            f"40 completions come ({out.returncode}: {out.stdout.strip()} {out.stderr[-300:]})")
    peer_cmd = f"find '{big}' -mindepth 1 -maxdepth 1 -type d -name 'a1*' -printf '%f\\n' | sort -V | head -40"
    peer_out = subprocess.run(["sh", "-c", peer_cmd], capture_output=True, text=True).stdout.split()
    b.check(peer_out[:3] == ["a1", "a10", "a11"], f"find gives a1, a10, a11 first ({peer_out[:3]})")
    # The first letter is typed untimed: the figure is the next one, "a" to "a1".
    ours = Cmd("ours", [b.bin("path_completions"), big, "a", "a1"], env={"QT_QPA_PLATFORM": "offscreen"},
               own_time=r"^last ([0-9.]+)")
    peer = Cmd("find", ["sh", "-c", peer_cmd])
    t = take_turns([ours, peer])
    met = t["ours"].median <= 0.15
    b.figure(f"one more letter over {COUNT} subfolders, menu on screen", t["ours"], t["find"],
             note=f"target 150 ms: {'met' if met else 'MISSED'}", latency=True)
    first = Cmd("ours_first", [b.bin("path_completions"), big, "a"], env={"QT_QPA_PLATFORM": "offscreen"},
                own_time=r"^last ([0-9.]+)")
    tf = take_turns([first, peer])
    slowest = max(tf["ours_first"].times)
    b.figure(f"first letter in a fresh window over {COUNT} subfolders (slowest {slowest * 1000:.0f} ms)",
             tf["ours_first"], tf["find"], note=f"slowest under 1 s: {'met' if slowest < 1 else 'MISSED'}",
             latency=True)
