"""The start as a user sees it: the database it makes or brings over, its
start-up maintenance, a database it can't use, a start while the last run still ends,
the snapshot and --wait-for."""
import fcntl
import os
import signal
import sqlite3
import struct
import subprocess
import time
import unittest
import zlib

from apptest import AppTest, in_private_mounts, main, need, sqlite, until


class Database(AppTest):
    def setUp(self):
        super().setUp()
        need("sqlite3")

    def test_a_new_database_is_created_at_version_40_in_wal(self):
        db = self.home.path("new", "orv.db")
        proc = self.home.start_ready(env=self.home.env(ORVANEL_DB=db))
        self.assertEqual(sqlite(db, "pragma user_version"), "42")
        self.assertEqual(sqlite(db, "pragma journal_mode"), "wal")
        self.home.stop(proc)

    def test_the_former_database_comes_over_once(self):
        former = self.home.path("data", "Kestrin", "kestrin.db")
        # The former version's file, made by a run on it and marked.
        self.home.stop(self.home.start_ready(env=self.home.env(ORVANEL_DB=former)))
        sqlite(former, "insert into settings (key, value, created_at, updated_at) values ('former.mark', '1', 0, 0)")
        proc = self.home.start_ready()
        new = self.home.path("data", "Orvanel", "orvanel.db")
        self.assertEqual(sqlite(new, "select value from settings where key = 'former.mark'"), "1")
        self.home.stop(proc)
        sqlite(former, "update settings set value = '2' where key = 'former.mark'")
        self.home.stop(self.home.start_ready())
        self.assertEqual(sqlite(new, "select value from settings where key = 'former.mark'"), "1")

    def test_a_folder_or_garbage_is_no_database(self):
        folder = self.home.path("folder.db")
        os.makedirs(folder)
        garbage = self.home.path("garbage.db")
        with open(garbage, "wb") as f:
            f.write(b"this is not a database, not at all " * 200)
        for db in (folder, garbage):
            done = self.home.run(env=self.home.env(ORVANEL_DB=db), timeout=60)
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertEqual(done.stderr, f"Error: {db} is not an Orvanel database\n")
            self.assertFalse(self.home.answers(self.home.env(ORVANEL_DB=db)))

    def made(self, *parts):
        """A database made by a start and left by its end."""
        db = self.home.path(*parts)
        self.home.stop(self.home.start_ready(env=self.home.env(ORVANEL_DB=db)))
        return db

    def refused(self, env):
        """The start ends by itself, without a window, with one error line: that line."""
        proc = self.home.start(env=env)
        try:
            proc.wait(60)
        except subprocess.TimeoutExpired:
            self.fail("the start went on")
        self.assertEqual(proc.returncode, 1)
        return proc.stderr.read()

    def test_a_database_that_cant_be_written_stops_the_start(self):
        # The file, then its whole folder, on a read-only mount; then the file
        # in mode 0444 for a user (root writes it all the same).
        for what, script in (("file", 'mount --bind "$DB" "$DB"; mount -o remount,bind,ro "$DB"'),
                             ("folder", 'mount --bind "$DIR" "$DIR"; mount -o remount,bind,ro "$DIR"'),
                             ("mode", None)):
            with self.subTest(what):
                db = self.made(what, "orv.db")
                sqlite(db, "insert into jobs (id, kind, state, queue_key, created_at, updated_at) "
                           "values ('j1', 'copy', 'running', 'other', 1, 1)")
                if script:
                    self.home.wrap = in_private_mounts(script + '; exec "$@"')
                else:
                    os.chmod(db, 0o444)
                    self.home.as_user(65534)
                env = self.home.env(ORVANEL_DB=db, DB=db, DIR=os.path.dirname(db))
                try:
                    self.assertEqual(self.refused(env), f"Error: {db} is read-only: Orvanel needs to write it.\n")
                finally:
                    self.home.wrap = []
                self.assertEqual(sqlite(db, "select state from jobs"), "running")

    def test_a_full_disk_is_said_in_words(self):
        source = self.made("made", "orv.db")
        disk = self.home.path("disk")
        os.makedirs(disk)
        db = os.path.join(disk, "orv.db")
        self.home.wrap = in_private_mounts(
            'mount -t tmpfs -o size=4m tmpfs "$DISK"; cp "$SOURCE" "$DISK/orv.db"; '
            'dd if=/dev/zero of="$DISK/fill" bs=64k 2>/dev/null || true; exec "$@"')
        env = self.home.env(ORVANEL_DB=db, DISK=disk, SOURCE=source)
        self.assertEqual(self.refused(env), f"Error: {db} can't be written: the disk is full.\n")

    def test_a_lock_held_by_another_program_ends_the_start_and_names_it(self):
        need("flock")
        db = self.made("locked", "orv.db")
        env = self.home.env(ORVANEL_DB=db)
        # The instance lock, held by a program that never lets go.
        holder = subprocess.Popen(["flock", db + ".lock", "-c", "echo held; exec sleep 300"], stdout=subprocess.PIPE,
                                  text=True, start_new_session=True)
        try:
            self.assertEqual(holder.stdout.readline(), "held\n")
            self.assertEqual(self.refused(env), f"Error: {db}.lock is locked by flock (process {holder.pid}), "
                                                "so Orvanel can't open the database.\n")
        finally:
            os.killpg(holder.pid, signal.SIGKILL)
            holder.wait()
            holder.stdout.close()
        # The database itself, in the middle of a write of this process.
        writer = sqlite3.connect(db, isolation_level=None, timeout=5)
        try:
            writer.execute("begin immediate")
            me = os.path.basename(os.readlink("/proc/self/exe"))
            self.assertEqual(self.refused(env), f"Error: {db} is locked by {me} (process {os.getpid()}), "
                                                "so Orvanel can't open the database.\n")
        finally:
            writer.close()
        self.home.stop(self.home.start_ready(env=env))

    def test_a_start_while_the_last_run_ends_runs_once_it_has_gone(self):
        db = self.made("ending", "orv.db")
        env = self.home.env(ORVANEL_DB=db)

        def holding(pid):
            """Whether the process has the instance lock's file open."""
            try:
                return any(os.readlink(f"/proc/{pid}/fd/{fd}") == db + ".lock" for fd in os.listdir(f"/proc/{pid}/fd"))
            except OSError:
                return False

        # The last run's share of the instance lock, held while it ends: its pipe
        # is gone and nothing answers. The start waits for it, and runs once it goes.
        ending = os.open(db + ".lock", os.O_RDWR)
        try:
            fcntl.flock(ending, fcntl.LOCK_SH)
            proc = self.home.start(env=env)
            until(lambda: proc.poll() is not None or holding(proc.pid), 60, "the start at the instance lock")
            time.sleep(1)
            self.assertIsNone(proc.poll(), f"the start ended: {proc.stderr.read() if proc.poll() is not None else ''}")
        finally:
            os.close(ending)
        until(lambda: proc.poll() is not None or self.home.answers(env), 60, "the program answering")
        self.assertIsNone(proc.poll(), f"the start ended: {proc.stderr.read() if proc.poll() is not None else ''}")
        self.home.stop(proc)

        # One that neither answers nor goes: the start ends after a while, saying so.
        stuck = os.open(db + ".lock", os.O_RDWR)
        try:
            fcntl.flock(stuck, fcntl.LOCK_SH)
            begun = time.time()
            refusal = self.refused(env)
            self.assertGreaterEqual(time.time() - begun, 9)
        finally:
            os.close(stuck)
        self.assertTrue(refusal.startswith(f"Error: another Orvanel has {db} open and didn't take the request ("),
                        refusal)

    def test_a_job_left_running_reads_interrupted(self):
        db = self.home.path("jobs.db")
        self.home.stop(self.home.start_ready(env=self.home.env(ORVANEL_DB=db)))
        sqlite(db, "insert into jobs (id, kind, state, queue_key, created_at, updated_at) "
                   "values ('j1', 'copy', 'running', 'other', 1, 1)")
        proc = self.home.start_ready(env=self.home.env(ORVANEL_DB=db))
        self.assertEqual(sqlite(db, "select state, error from jobs where id = 'j1'"), "aborted|interrupted")
        self.home.stop(proc)


def write_png(path, width=64, height=48):
    """A small red picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\xff\x00\x00" * width for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def everything_under(root):
    found = set()
    for base, dirs, files in os.walk(root):
        found.update(os.path.join(base, n) for n in dirs + files)
    return found


class Snapshot(AppTest):
    def test_a_snapshot_writes_nothing_but_its_picture(self):
        # Pictures in the Thumbnails view: their thumbnails are made for the snapshot.
        folder = self.home.path("home", "pictures")
        os.makedirs(folder)
        for i in range(3):
            write_png(os.path.join(folder, f"p{i}.png"))
        png = self.home.path("out.png")
        before = everything_under(self.home.root)
        done = self.home.run(folder, "--demo", "thumbnails", "--snapshot", png, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(everything_under(self.home.root) - before, {png})


    def test_a_snapshot_is_written_and_nothing_is_stored(self):
        need("identify")
        png = self.home.path("out.png")
        db = self.home.path("never.db")
        started = time.time()
        done = self.home.run("--snapshot", png, env=self.home.env(ORVANEL_DB=db))
        took = time.time() - started
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertGreaterEqual(took, 1.7)
        size = subprocess.run(["identify", "-format", "%wx%h %m", png], capture_output=True, text=True).stdout
        self.assertEqual(size, "1360x840 PNG")
        self.assertFalse(os.path.exists(db))
        self.assertEqual(os.listdir(self.home.path("data")), [])

    def test_a_target_in_a_missing_folder_is_reported(self):
        done = self.home.run("--snapshot", self.home.path("missing", "out.png"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("\nsnapshot not saved: ", "\n" + done.stderr)
        self.assertFalse(os.path.exists(self.home.path("missing")))


class WaitFor(AppTest):
    def started_after(self, *args):
        begun = time.time()
        proc = self.home.start_ready(*args)
        took = time.time() - begun
        self.home.stop(proc)
        return took

    def test_the_start_waits_for_the_process(self):
        sleeper = subprocess.Popen(["sleep", "3"])
        try:
            self.assertGreaterEqual(self.started_after("--wait-for", str(sleeper.pid)), 2.8)
        finally:
            sleeper.wait()

    def test_numbers_out_of_range_wait_for_nothing(self):
        sleeper = subprocess.Popen(["sleep", "30"])
        try:
            for value in ("-1", "4294967296", str(sleeper.pid + 2**32)):
                self.assertLess(self.started_after("--wait-for", value), 20, value)
        finally:
            sleeper.kill()
            sleeper.wait()


if __name__ == "__main__":
    main()
