#!/usr/bin/env python3
"""10,000 files sent to the Trash by a recycle job, against the floor of the
same freedesktop steps (per file an info file made with O_EXCL, then a
rename that never replaces) in one C process, and against `trash-put`. Each
side has a trash of its own on the same disk. The job and the floor are
timed from their first file to their last (the job from its queueing:
listing the folder and opening the store are not its work); trash-put as
its whole run (xargs hands it the names). Checked first: every file is in
the trash with an info file naming it, and the folder is empty."""
import os
import shutil
from pathlib import Path

from benchlib import Bench, Cmd, take_turns

COUNT = 10_000

with Bench("recycle") as b:
    sides = {}
    for who in ("job", "floor", "tool"):
        root = b.work / who
        sides[who] = (root / "files", root / "xdg", root / "xdg" / "Trash")

    def fresh(who):
        files, xdg, trash = sides[who]

        def prepare():
            shutil.rmtree(files.parent, ignore_errors=True)
            files.mkdir(parents=True)
            xdg.mkdir()
            for i in range(COUNT):
                (files / f"f{i:05}.txt").touch()
            for old in b.work.glob("store.db*"):
                old.unlink()
            os.sync()

        return prepare

    job = Cmd("recycle job", [b.bin("jobs_run"), b.work / "store.db", "recycle", sides["job"][0]],
              env={"XDG_DATA_HOME": sides["job"][1]}, prepare=fresh("job"), own_time=r"^seconds ([0-9.]+)$")
    floor = Cmd("C floor", [b.bin("trash_floor"), sides["floor"][2], sides["floor"][0]], prepare=fresh("floor"),
                own_time=r"^seconds ([0-9.]+)$")
    tool = Cmd("trash-put", ["sh", "-c", 'find . -maxdepth 1 -type f -print0 | xargs -0 trash-put'],
               cwd=sides["tool"][0], env={"XDG_DATA_HOME": sides["tool"][1]}, prepare=fresh("tool"))
    for who, cmd in (("job", job), ("floor", floor), ("tool", tool)):
        cmd.run()
        files, _, trash = sides[who]
        infos = {p.name[:-len(".trashinfo")]: p.read_text() for p in (trash / "info").iterdir()}
        trashed = {p.name for p in (trash / "files").iterdir()}
        b.check(not any(files.iterdir()), f"{who}: the folder is empty")
        b.check_equal(trashed, {f"f{i:05}.txt" for i in range(COUNT)}, f"{who}: every file is in the trash")
        b.check(set(infos) == trashed and all(f"Path={files}/{n}\n" in t for n, t in infos.items()),
                f"{who}: an info file names each")
    t = take_turns([job, floor, tool])
    b.figure(f"{COUNT:,} files to the Trash", t["recycle job"], t["C floor"], note="no target")
    b.figure(f"{COUNT:,} files to the Trash, against trash-put", t["recycle job"], t["trash-put"])
