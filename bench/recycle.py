#!/usr/bin/env python3
"""10,000 files sent to the Trash by a recycle job, against the floor of the
same freedesktop steps (per file an info file made with O_EXCL, then a
rename that never replaces) in one C process. Each side has a trash of its
own on the same disk. Both are timed from their first file to their last
(the job from its queueing: listing the folder and opening the store are not
its work). A run of each recycles several folders of 10,000 files, one after
another, each with a fresh trash and store (all made before the run, off the
clock), as many for both as make the floor's run last most of a second.
Checked first: every file is in the trash with an info file naming it, and
the folder is empty."""
import os
import shutil

from benchlib import Bench, Cmd, repeats_for, series, take_turns

COUNT = 10_000
OWN = r"^seconds ([0-9.]+)$"

with Bench("recycle") as b:

    def fixture(who, i):
        """The folder, XDG data folder and trash of a side's i-th repeat."""
        root = b.work / who / f"r{i}"
        return root / "files", root / "xdg", root / "xdg" / "Trash"

    def fresh(who, n):
        def prepare():
            shutil.rmtree(b.work / who, ignore_errors=True)
            for i in range(n):
                files, xdg, _ = fixture(who, i)
                files.mkdir(parents=True)
                xdg.mkdir()
                for k in range(COUNT):
                    (files / f"f{k:05}.txt").touch()
            os.sync()

        return prepare

    def job(n):
        steps = [[b.bin("jobs_run"), fixture("job", i)[0].parent / "store.db", "recycle", fixture("job", i)[0]]
                 for i in range(n)]
        env = [{"XDG_DATA_HOME": fixture("job", i)[1]} for i in range(n)]
        return Cmd("recycle job", series(steps, env), prepare=fresh("job", n), own_time=OWN, own_sum=True)

    def floor(n):
        steps = [[b.bin("trash_floor"), fixture("floor", i)[2], fixture("floor", i)[0]] for i in range(n)]
        return Cmd("C floor", series(steps), prepare=fresh("floor", n), own_time=OWN, own_sum=True)

    for who, cmd in (("job", job(1)), ("floor", floor(1))):
        cmd.run()
        files, _, trash = fixture(who, 0)
        infos = {p.name[:-len(".trashinfo")]: p.read_text() for p in (trash / "info").iterdir()}
        trashed = {p.name for p in (trash / "files").iterdir()}
        b.check(not any(files.iterdir()), f"{who}: the folder is empty")
        b.check_equal(trashed, {f"f{i:05}.txt" for i in range(COUNT)}, f"{who}: every file is in the trash")
        b.check(set(infos) == trashed and all(f"Path={files}/{n}\n" in t for n, t in infos.items()),
                f"{who}: an info file names each")
    n = repeats_for(lambda n: [job(n), floor(n)])
    t = take_turns([job(n), floor(n)])
    b.figure(f"{COUNT:,} files to the Trash", t["recycle job"], t["C floor"], per=n, note="no target")
