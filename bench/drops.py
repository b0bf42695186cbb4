#!/usr/bin/env python3
"""Drops onto a real window (offscreen). A drag over a list of 100,000 rows:
the slowest of 200 drag moves (probe, target and effect), target under 2 ms,
beside the slowest of 200 pointer moves the window takes from the window
system at the same points. Labelling 10,000 selected items (the change, its
undo record and the window's new listing): target under 1 s and at most 3
times the sqlite3 program inserting the same 10,000 assignments in one
transaction into a copy of the same store. Each run is one event in a fresh
program (its own time); the runs take turns."""
import shutil
import subprocess

from benchlib import Bench, Cmd, take_turns

with Bench("drops") as b:
    big = b.work / "big"
    small = b.work / "small"
    for folder, count in ((big, 100_000), (small, 10_000)):
        folder.mkdir(parents=True)
        for i in range(count):
            (folder / f"item {i:06d}.txt").touch()
    store = b.work / "store.db"
    env = {"QT_QPA_PLATFORM": "offscreen"}

    def fresh_store():
        store.unlink(missing_ok=True)
        for extra in ("-wal", "-shm"):
            (b.work / ("store.db" + extra)).unlink(missing_ok=True)

    def run(mode, folder):
        return Cmd(mode, [b.bin("drops"), mode, folder, store], env=env, prepare=fresh_store,
                   own_time=r"^last ([0-9.]+)")

    # The peer's store: the program's own schema and labels, then the same rows by sqlite3.
    b.check(run("label", small).run()[0] > 0, "the label run ends with its time")
    peer_db = b.work / "peer.db"
    sql = b.work / "insert.sql"
    with open(sql, "w") as f:
        f.write("BEGIN;\n")
        for i in range(10_000):
            f.write(f"INSERT INTO label_assignments (path, label_id, assigned_at) VALUES "
                    f"('C:{str(small / f'item {i:06d}.txt')}', (SELECT id FROM labels LIMIT 1), 1) "
                    "ON CONFLICT (path) DO UPDATE SET label_id = excluded.label_id;\n")
        f.write("COMMIT;\n")

    def peer_store():
        shutil.copy(store, peer_db)
        subprocess.run(["sqlite3", peer_db, "DELETE FROM label_assignments;"], check=True)

    peer = Cmd("sqlite3", ["sqlite3", peer_db], stdin=sql, prepare=peer_store)
    for mode in ("over", "hover"):
        b.check(run(mode, big).run()[0] > 0, f"the {mode} run ends with its time")
    t = take_turns([run("over", big), run("hover", big)])
    met = max(t["over"].times) < 0.002
    b.figure("slowest drag move over 100,000 rows (probe, target, effect)", t["over"], t["hover"],
             note=f"target under 2 ms: {'met' if met else 'MISSED'}; peer: a pointer move the window takes",
             latency=True, limit=0.002)
    t = take_turns([run("label", small), peer])
    b.figure("labelling 10,000 items with undo and the new listing", t["label"], t["sqlite3"], target=3.0,
             note=f"target under 1 s: {'met' if t['label'].median < 1 else 'MISSED'}", latency=True, limit=1.0)
