#!/usr/bin/env python3
"""Type-ahead in a folder of 100,000 items in a real offscreen window: each
letter through the window's key handler (the search over the shown items
from the cursor, the cursor moved, the display pushed) and the frame that
then shows the moved cursor and the find-in-folder bar. Figures (no peer: a
file list that searches as it is typed has none to run here): the search
alone per key (target under 5 ms), the whole handler per key, the render
time of each frame after a key (target: none over 16.7 ms) and the time
from the key to that frame swapped. Each turn is one process typing 40 letters in texts of two and
three letters, Escape between them."""
import os
import re
import statistics

from benchlib import Bench, Timing, run, turns_wanted

LINE = re.compile(r"^search_ms=(\S+) key_ms=(\S+) frame_ms=(\S+) shown_ms=(\S+)$")
KEYS = "ba.bl.ch.re.dsc.img.no.sc.tr.zz.pho.in.me.le.cv.ab"

with Bench("type_ahead") as b:
    folder = b.work / "big"
    os.makedirs(folder)
    stems = ["IMG_", "DSC", "report ", "Invoice-", "Song - ", "track", "notes_", "scan ", "Backup ", "draft v",
             "Photo ", "data_", "Meeting notes ", "Screenshot ", "CV ", "letter ", "banana", "blue", "cherry"]
    for i in range(100_000):
        open(folder / f"{stems[i % len(stems)]}{i}.txt", "wb").close()
    search_t, slowest_t, key_t = Timing("search"), Timing("slowest search"), Timing("key handler")
    frame_t, shown_t = Timing("frame render"), Timing("key to frame")
    worst_frame = worst_search = 0.0
    for _ in range(turns_wanted(5)):
        out = run([b.bin("type_ahead"), folder, KEYS], capture_output=True).stdout.decode()
        rows = [tuple(float(x) for x in m.groups()) for m in map(LINE.match, out.splitlines()) if m]
        b.check(len(rows) == len(KEYS.replace(".", "")), f"{len(rows)} keys measured")
        searches, keys, frames, shown = zip(*rows)
        search_t.add(statistics.median(searches) / 1000)
        slowest_t.add(max(searches) / 1000)
        worst_search = max(worst_search, max(searches))
        key_t.add(statistics.median(keys) / 1000)
        frame_t.add(max(frames) / 1000)
        shown_t.add(statistics.median(shown) / 1000)
        worst_frame = max(worst_frame, max(frames))
        b.say(f"search max {max(searches):.2f} ms, key handler max {max(keys):.2f} ms, frame max {max(frames):.2f} ms, key to frame max {max(shown):.2f} ms")
    b.figure("search per key (median of a turn), 100,000 items", search_t, latency=True, note="target under 5 ms")
    b.figure("slowest search of a turn", slowest_t, latency=True)
    b.figure("key handler per key (median of a turn)", key_t, latency=True)
    b.figure("slowest frame render of a turn", frame_t, latency=True, note="target under 16.7 ms")
    b.figure("key to the frame that shows it (median of a turn)", shown_t, latency=True)
    b.check(search_t.median < 0.005, f"the search's median {search_t.median * 1000:.2f} ms under 5 ms")
    b.check(worst_frame < 16.7, f"no frame over 16.7 ms (slowest {worst_frame:.2f} ms)")
