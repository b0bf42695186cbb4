#!/usr/bin/env python3
"""The FTP log band under a burst: two real windows (offscreen) show the band
while a connection thread sends 20,000 transcript lines in two seconds through
the program's transcript path. Ours refills the shown bands once a frame and
puts the new lines on top; the peer rebuilds every shown band from all kept
lines for every line. Figures: the UI thread's CPU time over the burst
(paired ratio), the longest stall of the UI thread and the longest frame
(target 16.7 ms), and the memory grown by the burst (target within 5 MB).
Checked: both bands show the newest 1000 lines at the end.

`scripts/bench ftp_log --against <orv_bench_ftp_log_burst of another build>`
also takes the three burst figures of that build in the same turns (its
paired ratio beside each), to compare a change with what came before it."""
import argparse
import re

from benchlib import Bench, Cmd, take_turns

FRAME = 1 / 60

parser = argparse.ArgumentParser()
parser.add_argument("--against", help="the burst program of another build, measured in the same turns")
options = parser.parse_args()

with Bench("ftp_log") as b:
    folder = b.work / "folder"
    folder.mkdir(parents=True)
    for i in range(20):
        (folder / f"f{i}.txt").write_text("x")
    env = {"QT_QPA_PLATFORM": "offscreen"}

    # The peer rebuilding 1000 rows of two bands for every line takes minutes
    # for 20,000 lines: the paired ratio is taken over bursts of 2,000.
    def cmd(mode, what, lines=20_000, program=None, tag=""):
        return Cmd(f"{tag}{mode} {what} {lines}", [program or b.bin("ftp_log_burst"), mode, folder, str(lines)],
                   env=env, own_time=rf"^{what} ([0-9.-]+)")

    for mode, lines in (("band", 20_000), ("rebuild", 2_000)):
        out_path = b.work / f"{mode}.out"
        cmd(mode, "busy", lines).run(out_path)
        text = out_path.read_text()
        b.check(re.search(r"^rows 1000 1000$", text, re.M) is not None,
                f"both bands of the {mode} run show the newest 1000 lines")
    t = take_turns([cmd("band", "busy", 2_000), cmd("rebuild", "busy", 2_000)])
    b.figure("UI-thread CPU over a burst of 2,000 lines, two bands shown", t["band busy 2000"], t["rebuild busy 2000"],
             latency=True, note="peer: every line rebuilds every shown band")
    burst = [cmd("band", "stall"), cmd("band", "frame"), cmd("band", "grown")]
    if options.against:
        burst += [cmd("band", what, program=options.against, tag="earlier ") for what in ("stall", "frame", "grown")]
    s = take_turns(burst)

    def earlier(what):
        return s.get(f"earlier band {what} 20000")
    b.figure("the longest UI-thread stall during a burst of 20,000", s["band stall 20000"], earlier("stall"),
             latency=True, limit=FRAME, note="target no frame over 16.7 ms")
    b.figure("the longest frame during the burst", s["band frame 20000"], earlier("frame"), latency=True, limit=FRAME)
    b.figure("memory grown by the burst (MB, as seconds)", s["band grown 20000"], earlier("grown"), latency=True,
             limit=5.0, note="target within 5 MB")
