#!/usr/bin/env python3
"""Extracting a 1 GiB tar (16 files of 64 MiB and 2,000 of 4 KiB) into a new
folder, against `bsdtar -xf`, with the peak memory of each. Each side starts
with its previous output removed and every disk flushed, off the clock.
Checked first: both outputs hold the archive's files with the same bytes."""
import os

from benchlib import Bench, Cmd, fresh_folder, run, take_turns, tree_digest

with Bench("extract_tar") as b:
    src = b.work / "src"
    src.mkdir()
    for i in range(16):
        with open(src / f"big_{i:02}.bin", "wb") as f:
            f.write(os.urandom(64 << 20))
    for i in range(2000):
        (src / f"small_{i:04}.txt").write_bytes(b"y" * 4096)
    tar = b.work / "t.tar"
    run(["bsdtar", "-cf", tar, "-C", src, "."])
    want = tree_digest(src)
    run(["rm", "-rf", src])
    o1, o2 = b.work / "o1", b.work / "o2"
    ours = Cmd("extract", [b.bin("extract"), tar, o1], prepare=fresh_folder(o1))
    peer = Cmd("bsdtar -xf", ["bsdtar", "-xf", tar, "-C", o2], prepare=fresh_folder(o2))
    ours.run()
    peer.run()
    b.check_equal(tree_digest(o1), want, "our output holds the archive's files")
    b.check_equal(tree_digest(o2), want, "bsdtar's output holds the same")
    t = take_turns([ours, peer], turns=7)
    b.figure("1 GiB tar", t["extract"], t["bsdtar -xf"], target=1.1)
