#!/usr/bin/env python3
"""The file log: 100,000 rows written as jobs write them (100 transactions of
1,000 rows) and then the log window's search, through the store, against the
same work straight through the SQLite library (one prepared statement reused
for all rows) in a database of the same schema and connection settings.
Both are timed inside their programs from the first insert (opening the
database is not timed). A run of the inserts writes several databases, one
after another, as many for both, until the quicker side's run lasts most of
a second; the search, a few milliseconds, is made 200 times a run. Checked
first: both databases hold the same rows and
the searches find as many."""
import shutil
import sqlite3

from benchlib import Bench, Cmd, repeats_for, series, take_turns

# The searches each program makes after its inserts (bench/store/filelog_rows.h).
SEARCHES = 200


def rows_of(path):
    c = sqlite3.connect(path)
    rows = c.execute("SELECT job_id, action, path, dest, result, detail FROM file_log ORDER BY id").fetchall()
    c.close()
    return rows


with Bench("store_filelog") as b:
    empty_db = b.work / "empty.db"

    def remove(db):
        for suffix in ("", "-wal", "-shm"):
            (db.parent / (db.name + suffix)).unlink(missing_ok=True)

    # An empty database of the store's schema, made by the store itself.
    Cmd("store", [b.bin("store_filelog"), empty_db]).run()
    c = sqlite3.connect(empty_db, isolation_level=None)
    c.execute("DELETE FROM file_log")
    c.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    c.close()

    def dbs(kind, n):
        return [b.work / f"{kind}{i}.db" for i in range(n)]

    def fresh(kind, n):
        def prepare():
            for db in dbs(kind, n):
                remove(db)
                if kind == "floor":
                    shutil.copyfile(empty_db, db)
        return prepare

    def commands(n, what="insert"):
        """Ours and the library, each writing n fresh databases one after
        another (a process each), their times added up."""
        own = rf"^{what}_seconds ([0-9.]+)$"
        return [Cmd("store", series([[b.bin("store_filelog"), db] for db in dbs("ours", n)]),
                    prepare=fresh("ours", n), own_time=own, own_sum=True),
                Cmd("SQLite library", series([[b.bin("filelog_sqlite"), db] for db in dbs("floor", n)]),
                    prepare=fresh("floor", n), own_time=own, own_sum=True)]

    ours, floor = commands(1)
    found_ours = ours.output(b.work / "ours.txt").decode()
    found_floor = floor.output(b.work / "floor.txt").decode()
    mine = rows_of(dbs("ours", 1)[0])
    b.check(len(mine) == 100_000, "100,000 rows written")
    b.check_equal(mine, rows_of(dbs("floor", 1)[0]), "the same rows as through the library")
    hits = lambda text: [l for l in text.splitlines() if l.startswith("found ")]
    b.check_equal(hits(found_ours), hits(found_floor), "the searches find as many rows")
    n = repeats_for(commands)
    t = take_turns(commands(n))
    b.figure("100,000 rows in 100 transactions", t["store"], t["SQLite library"], per=n, rate=(100_000, " rows"))
    t = take_turns(commands(1, "search"))
    b.figure("search of 100,000 rows, 2,000 hits", t["store"], t["SQLite library"], per=SEARCHES)
