#!/usr/bin/env python3
"""The file log: 100,000 rows written as jobs write them (100 transactions of
1,000 rows) and then the log window's search, through the store, against the
same work straight through the SQLite library (one prepared statement reused
for all rows) in a database of the same schema and connection settings.
Both are timed inside their programs from the first insert (opening the
database is not timed). Checked first: both databases hold the same rows and
the searches find as many."""
import re
import shutil
import sqlite3

from benchlib import Bench, Cmd, take_turns


def rows_of(path):
    c = sqlite3.connect(path)
    rows = c.execute("SELECT job_id, action, path, dest, result, detail FROM file_log ORDER BY id").fetchall()
    c.close()
    return rows


with Bench("store_filelog") as b:
    ours_db, floor_db, empty_db = b.work / "store.db", b.work / "floor.db", b.work / "empty.db"

    def remove(db):
        for suffix in ("", "-wal", "-shm"):
            (db.parent / (db.name + suffix)).unlink(missing_ok=True)

    # An empty database of the store's schema, made by the store itself.
    Cmd("store", [b.bin("store_filelog"), empty_db]).run()
    c = sqlite3.connect(empty_db, isolation_level=None)
    c.execute("DELETE FROM file_log")
    c.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    c.close()

    def fresh_floor():
        remove(floor_db)
        shutil.copyfile(empty_db, floor_db)

    ours = Cmd("store", [b.bin("store_filelog"), ours_db], prepare=lambda: remove(ours_db),
               own_time=r"^insert_seconds ([0-9.]+)$")
    floor = Cmd("SQLite library", [b.bin("filelog_sqlite"), floor_db], prepare=fresh_floor,
                own_time=r"^insert_seconds ([0-9.]+)$")
    found_ours = ours.output(b.work / "ours.txt").decode()
    found_floor = floor.output(b.work / "floor.txt").decode()
    mine = rows_of(ours_db)
    b.check(len(mine) == 100_000, "100,000 rows written")
    b.check_equal(mine, rows_of(floor_db), "the same rows as through the library")
    hits = lambda text: [l for l in text.splitlines() if l.startswith("found ")]
    b.check_equal(hits(found_ours), hits(found_floor), "the searches find as many rows")
    t = take_turns([ours, floor])
    b.figure("100,000 rows in 100 transactions", t["store"], t["SQLite library"], rate=(100_000, " rows"))
    ours.own_time = floor.own_time = re.compile(r"^search_seconds ([0-9.]+)$", re.M)
    t = take_turns([ours, floor])
    b.figure("search of 100,000 rows, 2,000 hits", t["store"], t["SQLite library"], per=100)
