#!/usr/bin/env python3
"""Moving 50,000 files (every file of a folder, selected, into another
folder of the same disk) by a move job against `mv -t`, and deleting a
folder of 50,000 files for good by a delete job against `rm -r`. The jobs are
timed from their queueing to their end (listing the selection and opening
the store are not their work), the tools as whole runs. Checked first: the
same names arrive and nothing stays behind; the deleted folder is gone.
The files are empty: this disk is mounted with online discard, which makes
freeing each file's blocks cost more than everything else, for both sides."""
import os
import shutil
from pathlib import Path

from benchlib import Bench, Cmd, repeats_for, series, take_turns

COUNT = 50_000
NAMES = [f"f{i:05}.dat" for i in range(COUNT)]

with Bench("move_delete") as b:
    def fresh(root):
        def prepare():
            shutil.rmtree(root, ignore_errors=True)
            (root / "src").mkdir(parents=True)
            (root / "dst").mkdir()
            for n in NAMES:
                (root / "src" / n).touch()
            for old in b.work.glob("store.db*"):
                old.unlink()
            os.sync()
        return prepare

    ours_root, peer_root = b.work / "job", b.work / "tool"
    store = b.work / "store.db"
    move = Cmd("move job", [b.bin("jobs_run"), store, "move", ours_root / "src", ours_root / "dst"],
               prepare=fresh(ours_root), own_time=r"^seconds ([0-9.]+)$")
    mv = Cmd("mv -t", ["mv", "-t", "../dst"] + NAMES, cwd=peer_root / "src", prepare=fresh(peer_root))
    for root, cmd in ((ours_root, move), (peer_root, mv)):
        cmd.run()
        moved = {p.name: p.stat().st_size for p in (root / "dst").iterdir()}
        b.check_equal(moved, {n: 0 for n in NAMES}, f"{cmd.label}: every file arrived")
        b.check(not any((root / "src").iterdir()), f"{cmd.label}: nothing stayed behind")
    t = take_turns([move, mv])
    b.figure(f"move {COUNT:,} files, same disk", t["move job"], t["mv -t"], target=1.2)

    # One delete is shorter than most of a second here: a run deletes several folders of
    # 50,000 files, one after another, each made before the clock starts.
    def fresh_many(root, n):
        def prepare():
            shutil.rmtree(root, ignore_errors=True)
            for i in range(n):
                (root / f"src{i}").mkdir(parents=True)
                for name in NAMES:
                    (root / f"src{i}" / name).touch()
            for old in b.work.glob("store.db*"):
                old.unlink()
            os.sync()
        return prepare

    def delete(n):
        return Cmd("delete job", series([[b.bin("jobs_run"), store, "delete", ours_root / f"src{i}"] for i in range(n)]),
                   prepare=fresh_many(ours_root, n), own_time=r"^seconds ([0-9.]+)$", own_sum=True)

    def rm(n):
        return Cmd("rm -r", series([["rm", "-r", peer_root / f"src{i}"] for i in range(n)]),
                   prepare=fresh_many(peer_root, n))

    for root, cmd in ((ours_root, delete(2)), (peer_root, rm(2))):
        cmd.run()
        b.check(not any(root.iterdir()), f"{cmd.label}: the folders are gone")
    n = repeats_for(lambda n: [delete(n), rm(n)])
    t = take_turns([delete(n), rm(n)])
    b.figure(f"delete a folder of {COUNT:,} files", t["delete job"], t["rm -r"], target=1.2, per=n)
