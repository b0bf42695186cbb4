#!/usr/bin/env python3
"""A 100,000-item folder's list (Name, Date modified, Type, Size) saved as
CSV in a real window on the offscreen platform, from the rows to the file
(the table gathered from the list, made into CSV, written through a
temporary file renamed over the target), against Python's `csv` writer
writing the same rows (read from our file beforehand) with the same
byte-order mark and line ends. Each side times its own span: neither the
window's start and folder read nor Python's start is counted. Checked
first: the two files are the same bytes."""
from benchlib import Bench, Cmd, take_turns
from folders import make_folder

WRITER = """
import csv, sys, time
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f))
start = time.perf_counter()
with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as f:
    csv.writer(f, lineterminator="\\r\\n").writerows(rows)
print(f"seconds {time.perf_counter() - start:.6f}")
"""

with Bench("list_csv") as b:
    folder = b.work / "many"
    items = make_folder(folder)
    ours_csv, peer_csv = b.work / "ours.csv", b.work / "peer.csv"
    ours = Cmd("save as CSV", [b.bin("list_csv"), folder, ours_csv], env={"QT_QPA_PLATFORM": "offscreen"},
               own_time=r"^seconds ([0-9.]+)$")
    peer = Cmd("Python csv", ["python3", "-c", WRITER, ours_csv, peer_csv], own_time=r"^seconds ([0-9.]+)$")
    ours.run()
    lines = ours_csv.read_bytes().split(b"\r\n")
    b.check(len(lines) == len(items) + 2 and lines[-1] == b"", f"a header and {len(items):,} rows")
    peer.run()
    b.check_equal(peer_csv.read_bytes(), ours_csv.read_bytes(), "Python's csv writes the same bytes")
    t = take_turns([ours, peer])
    b.figure(f"save a {len(items):,}-item list as CSV", t["save as CSV"], t["Python csv"],
             note="ours from the list's rows, Python from rows in memory")
