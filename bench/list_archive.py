#!/usr/bin/env python3
"""Listing the table of contents of a zip and of a tar.gz of 100,000 entries
(1,000 folders of 100 files) as the program reads it, against
`bsdtar -tvf`, with the peak memory of each beside it. Each run lists the
archive several times, each time in a new process (as many for both, at
least three, and enough for the quicker side's run to last most of a
second).
Checked first: the same files with the same sizes."""
import random

from benchlib import Bench, Cmd, repeats_for, run, take_turns



def loop(argv, n):
    return ["sh", "-c", f'for i in $(seq {n}); do "$@" >/dev/null || exit 1; done', "loop"] + [str(a) for a in argv]


with Bench("list_archive") as b:
    rng = random.Random(6)
    src = b.work / "src"
    sizes = {}
    for d in range(1000):
        folder = src / f"dir{d:03}"
        folder.mkdir(parents=True)
        for i in range(100):
            n = rng.randrange(0, 3000)
            (folder / f"file_{i:03}.txt").write_bytes(b"x" * n)
            sizes[f"dir{d:03}/file_{i:03}.txt"] = n
    run(["bsdtar", "-cf", b.work / "t.zip", "--format", "zip", "-C", src, "."])
    run(["bsdtar", "-czf", b.work / "t.tar.gz", "-C", src, "."])
    for name in ("t.zip", "t.tar.gz"):
        archive = b.work / name
        mine = {}
        for line in Cmd("print", [b.bin("list_archive"), archive, "--print"]).output(b.work / "o").decode().splitlines():
            size, path = line.split(" ", 1)
            mine[path] = int(size)
        theirs = {}
        for line in Cmd("bsdtar", ["bsdtar", "-tvf", archive]).output(b.work / "p").decode().splitlines():
            fields = line.split(None, 8)
            if fields[0].startswith("-"):
                theirs[fields[8].removeprefix("./")] = int(fields[4])
        b.check_equal(mine, sizes, f"{name}: every file with its size")
        b.check_equal(theirs, sizes, f"{name}: bsdtar lists the same")
        commands = lambda n: [Cmd("list_archive", loop([b.bin("list_archive"), archive], n)),
                              Cmd("bsdtar -tvf", loop(["bsdtar", "-tvf", archive], n))]
        n = max(3, repeats_for(commands))
        t = take_turns(commands(n))
        b.figure(f"{name[2:]} of 100,000 entries", t["list_archive"], t["bsdtar -tvf"], target=1.2, per=n)
