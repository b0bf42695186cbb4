#!/usr/bin/env python3
"""Extracting a 1 GiB tar (16 files of 64 MiB and 2,000 of 4 KiB) into a new
folder, against `bsdtar -xf`, with the peak memory of each. Each side starts
with its previous output removed and every disk flushed, off the clock. Should
one extraction be quicker than most of a second, a run extracts the tar
several times, into new folders, as many for both.
Checked first: both outputs hold the archive's files with the same bytes.
The CPU of each side (nearly all of it the system's: copying out of and into
the page cache) is printed beside the time."""
import os

from benchlib import Bench, into_folders, repeats_for, run, take_turns, tree_digest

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

    def commands(n):
        return [into_folders("extract", lambda f: [b.bin("extract"), tar, f], o1, n)[0],
                into_folders("bsdtar -xf", lambda f: ["bsdtar", "-xf", tar, "-C", f], o2, n)[0]]

    for c in commands(1):
        c.run()
    b.check_equal(tree_digest(o1 / "r0"), want, "our output holds the archive's files")
    b.check_equal(tree_digest(o2 / "r0"), want, "bsdtar's output holds the same")
    n = repeats_for(commands)
    t = take_turns(commands(n), turns=7)
    b.figure("1 GiB tar", t["extract"], t["bsdtar -xf"], target=1.1, per=n, cpu=True)
