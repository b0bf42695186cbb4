"""Ctrl+Z in the real program under a private X server, driven with xdotool
and read through AT-SPI on a private D-Bus session, every result read on the
disk with hashes: a move that replaced items has its own undo, which Ctrl+Z
takes back before any older job; a conflict answered "Rename existing" is
taken back whole; a copy that replaced items says beside its undo hint what
can't come back, and so does its undo; a copy into a folder no one may
write is a failure with its reason; five jobs of different kinds are taken
back newest first; a copy cut off with SIGKILL is taken back whole after the
next start; and a download cut off by closing the window leaves no partial
file."""
import errno
import hashlib
import os
import re
import shlex
import subprocess
import zipfile

from apptest import AccessTest, in_private_mounts, main_on_a_private_bus, need, sqlite, until
from servers import Vsftpd, test_account
from test_window import ask_to_close, program_windows
from uitest import pixel


def tree(root):
    """Every item under the folder: a file's hash, "dir" for a folder."""
    out = {}
    for folder, subs, files in os.walk(root):
        for name in subs:
            out[os.path.relpath(os.path.join(folder, name), root)] = "dir"
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, root)] = hashlib.sha256(f.read()).hexdigest()
    return out


def windows(path):
    """The program's name of a host path."""
    return "C:" + path.replace("/", "\\")


def fill(folder):
    """Fills the file system that holds the folder until a write is refused."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
        try:
            while True:
                f.write(b"x" * 65536)
        except OSError as e:
            if e.errno != errno.ENOSPC:
                raise


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class JobSteps:
    """The steps of a job in the window that the tests of undo share."""

    def start(self, left, right):
        proc = self.home.start_ready(left, "--second", right, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.send("path").stdout.strip().endswith("/" + os.path.basename(left)), 30,
              "the left display in use")
        return proc

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def select(self, *names):
        self.assertEqual(self.send("select", ";".join(names)).returncode, 0)
        until(lambda: sorted(re.split(r"[\\/]", p)[-1] for p in self.send("selected").stdout.split("\n") if p)
              == sorted(names), 20, f"{names} selected")


class UndoInTheWindow(JobSteps, AccessTest):
    tools = ("sqlite3", "import")

    def setUp(self):
        super().setUp()
        self.docs = self.home.path("home", "Documents")
        self.work = self.home.path("home", "Work")
        for i in range(1, 9):
            write(os.path.join(self.docs, f"report {i}.txt"), f"report {i}, the new one " * (i + 3))
        for i in (2, 3):
            write(os.path.join(self.work, f"report {i}.txt"), f"report {i}, the old one in Work")

    # ---- the window ----

    def notice(self, text, timeout=60.0):
        """The notice bar whose title and message read `text`."""
        return self.named(text, timeout=timeout)

    def answer(self, button, for_all=False):
        """Answers the conflict question with the button, for the rest of the job too when asked."""
        a = self.pyatspi
        self.node(a.ROLE_PUSH_BUTTON, button, timeout=60.0)
        if for_all:
            box = self.node(a.ROLE_CHECK_BOX, "Do the same for the rest of this job")
            self.click(box)
            until(lambda: box.getState().contains(a.STATE_CHECKED), 20, "the box ticked")
        self.click(self.node(a.ROLE_PUSH_BUTTON, button))

    def job(self, keys, names, told, answer=None):
        """Selects the items, presses the keys (a copy or move to the other display),
        answers every conflict with `answer`, and waits for the notice `told`."""
        self.select(*names)
        self.keys(keys)
        if answer:
            self.answer(answer, for_all=True)
        return self.notice(told)

    def undo(self, text):
        """Ctrl+Z in the window, and its notice."""
        self.focus_main_window()
        self.keys("ctrl+z")
        return self.notice(text)

    # ---- the tests ----

    def test_a_replacing_move_is_taken_back_before_an_older_job(self):
        docs_before = tree(self.docs)
        proc = self.start(self.docs, self.work)
        # A plain move first, then a move of two items whose names are taken in Work.
        self.job("ctrl+shift+m", ["report 8.txt"], "Moved 1 item. Ctrl+Z undoes it.")
        self.job("ctrl+shift+m", ["report 2.txt", "report 3.txt"],
                 "Moved 2 items (2 replaced). Ctrl+Z moves them back; the 2 replaced can't come back.", "Replace")
        self.assertEqual(sqlite(self.db, "select count(*) from undo_entries where state = 'done'"), "2")

        # Ctrl+Z: the replacing move, the newest job; what it replaced is named.
        self.undo("Moved 2 items back; the 2 items it replaced can't come back (report 2.txt, report 3.txt). ")
        self.assertEqual(tree(self.docs), {k: v for k, v in docs_before.items() if k != "report 8.txt"})
        self.assertEqual(tree(self.work), {"report 8.txt": docs_before["report 8.txt"]})
        # Ctrl+Z again: the plain move.
        self.undo("Moved 1 item back. ")
        self.assertEqual(tree(self.docs), docs_before)
        self.assertEqual(tree(self.work), {})
        self.home.stop(proc)


    def test_a_conflict_answered_rename_existing_is_taken_back_whole(self):
        q2 = self.home.path("home", "Q2")
        write(os.path.join(self.docs, "icon3.gif"), "GIF89a the new icon")
        write(os.path.join(q2, "icon3.gif"), "GIF89a the icon that was there")
        before = tree(q2)
        proc = self.start(self.docs, q2)
        self.select("icon3.gif")
        self.keys("ctrl+shift+c")
        self.answer("Rename existing")  # for this one item
        self.notice("Copied 1 item. Ctrl+Z undoes it.")
        self.assertEqual(tree(q2), {"icon3.gif": tree(self.docs)["icon3.gif"], "icon3 (2).gif": before["icon3.gif"]})
        # The rename has its own row in the file log, before the copy's.
        rows = sqlite(self.db, "select action || ' ' || result from file_log order by id").split("\n")
        self.assertEqual(rows, ["rename ok", "copy ok"])
        self.undo("Undid copy of 1 item. ")
        self.assertEqual(tree(q2), before)
        self.home.stop(proc)

    def test_a_replacing_copy_says_what_its_undo_cant_bring_back(self):
        for i in (4, 5):
            write(os.path.join(self.work, f"report {i}.txt"), f"report {i}, the old one in Work")
        docs = tree(self.docs)
        proc = self.start(self.docs, self.work)
        # Nothing new: nothing for Ctrl+Z to take back, and none is offered; the undo list keeps the
        # copy as one that can't be undone.
        self.job("ctrl+shift+c", ["report 2.txt", "report 3.txt", "report 4.txt", "report 5.txt"],
                 "Copied 4 items (4 replaced). ", "Replace")
        self.assertEqual(sqlite(self.db, "select action || ' ' || state from undo_entries"), "copy expired")
        self.home.stop(proc)
        # One more that replaces three and makes one new item.
        write(os.path.join(self.work, "report 6.txt"), "report 6, the old one in Work")
        for i in (2, 3):
            os.remove(os.path.join(self.work, f"report {i}.txt"))
        before = tree(self.work)
        proc = self.start(self.docs, self.work)
        self.job("ctrl+shift+c", ["report 1.txt", "report 4.txt", "report 5.txt", "report 6.txt"],
                 "Copied 4 items (3 replaced). Ctrl+Z takes back the new items; the 3 replaced can't come back.",
                 "Replace")
        self.undo("Undid copy of 1 item; the 3 items it replaced can't come back "
                  "(report 4.txt, report 5.txt, report 6.txt). ")
        after = tree(self.work)
        self.assertNotIn("report 1.txt", after)
        self.assertEqual(sorted(after), sorted(before))
        for i in (4, 5, 6):
            self.assertEqual(after[f"report {i}.txt"], docs[f"report {i}.txt"])
        self.home.stop(proc)

    def test_a_copy_into_a_folder_no_one_may_write_is_a_failure(self):
        need("chattr")
        locked = self.home.path("home", "locked")
        os.makedirs(locked)
        if subprocess.run(["chattr", "+i", locked], capture_output=True).returncode:
            self.skipTest("no immutable folders on this file system")
        self.addCleanup(subprocess.run, ["chattr", "-i", locked], capture_output=True)
        proc = self.start(self.docs, locked)
        bar = self.job("ctrl+shift+c", ["report 1.txt"], "Couldn't copy report 1.txt: Access is denied. ")
        # The banner is an error's: its colour, light or dark, below the icon.
        e = self.extents(bar)
        png = self.home.path("screen.png")
        until(lambda: subprocess.run(["import", "-window", "root", png], env=self.display_env()).returncode == 0
              and pixel(png, e.x + 20, e.y + e.height - 5) in ("FDE7E9", "442726"), 20, "the error's colour")
        self.assertEqual(os.listdir(locked), [])
        self.assertEqual(sqlite(self.db, "select result || ' ' || detail from file_log"), "failed Access is denied.")
        self.home.stop(proc)

    def start_on_a_disk_of_its_own(self, folder, mount):
        """The program with its database in `folder`, a disk of its own that the shell command `mount`
        puts there, seen by the program only; an older copy of report 1.txt done first."""
        os.makedirs(folder)
        self.db = os.path.join(folder, "orv.db")
        self.env["ORVANEL_DB"] = self.db
        self.home.wrap = in_private_mounts(f"{mount}; exec \"$@\"")
        proc = self.start(self.docs, self.work)
        self.job("ctrl+shift+c", ["report 1.txt"], "Copied 1 item. Ctrl+Z undoes it.")
        return proc

    def copy_without_undo(self, reason):
        """Copies report 4.txt while the database can't take its record: the copy runs without one and
        says why it has no undo (asked first when the program knew already)."""
        a = self.pyatspi
        self.select("report 4.txt")
        self.keys("ctrl+shift+c")
        told = "Copied 1 item. " + reason
        until(lambda: self.all_matching(lambda n: n.name == told)
              or self.all_matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Run without undo"),
              60, "the copy's notice or its question")
        if not self.all_matching(lambda n: n.name == told):
            self.click(self.node(a.ROLE_PUSH_BUTTON, "Run without undo"))
            self.notice(told)
        self.assertIn("report 4.txt", os.listdir(self.work))

    def test_a_database_that_fills_up_keeps_ctrl_z_from_an_older_job(self):
        # The database's folder is a small disk of its own, seen by the program only.
        small = self.home.path("home", "db-disk")
        proc = self.start_on_a_disk_of_its_own(small, f"mount -t tmpfs -o size=8m tmpfs {shlex.quote(small)}")
        seen = f"/proc/{proc.pid}/root{small}"
        self.assertTrue(os.path.exists(os.path.join(seen, "orv.db")))
        fill(seen)
        full = (f"The disk that holds {self.db} is full. Until it can, jobs can't be undone, and changes to settings "
                "and history aren't kept. A job that would keep a record for undo asks before it runs without one.")
        # A copy whose record finds no room runs without one, and says why it has no undo.
        self.copy_without_undo(full)
        a = self.pyatspi
        # Ctrl+Z doesn't reach past it: the older copy stays.
        self.undo("Nothing undone: the last job couldn't be recorded for undo, so Ctrl+Z doesn't go back past it "
                  "to an older one. The undo log can still take older jobs back. ")
        self.assertEqual(tree(self.work)["report 1.txt"], tree(self.docs)["report 1.txt"])
        # A recycle asks first; Return keeps it from running.
        self.select("report 5.txt")
        self.assertEqual(self.send("run", "delete").returncode, 0)
        self.named("Move \u201creport 5.txt\u201d to the Recycle Bin?", timeout=30.0)
        self.keys("Return")
        self.named("Run without undo?", timeout=30.0)
        self.node(a.ROLE_LABEL, "Deleting 1 item")
        self.keys("Return")
        until(lambda: not self.all_matching(lambda n: n.name == "Run without undo?"), 30, "the question closed")
        self.assertIn("report 5.txt", os.listdir(self.docs))
        self.home.stop(proc)

    def test_a_database_whose_disk_turns_read_only_says_so_and_asks(self):
        # The database's folder is a disk of its own (ext4 on a file, seen by the program only) that turns
        # read-only while the program has the database open, as it does after an error of its own: a plain
        # read-only remount is refused while files are open for writing.
        need("mkfs.ext4", "nsenter")
        disk = self.home.path("home", "db-disk")
        image = self.home.path("db-disk.img")
        with open(image, "wb") as f:
            f.truncate(8 << 20)
        subprocess.run(["mkfs.ext4", "-q", "-F", image], check=True, capture_output=True)
        proc = self.start_on_a_disk_of_its_own(
            disk, f"mount -o loop,errors=remount-ro {shlex.quote(image)} {shlex.quote(disk)} || exit 1")
        # In the program's mounts and under its root (a chroot's, where the tests run in one).
        subprocess.run(["nsenter", "-t", str(proc.pid), "-m", "-r", "mount", "-o", "remount,abort", disk], check=True)
        read_only = (f"{self.db} can't be written: it or its disk became read-only. Until it can, jobs can't be undone, "
                     "and changes to settings and history aren't kept. A job that would keep a record for undo asks "
                     "before it runs without one.")
        # A copy whose record the disk refuses runs without one and says why.
        self.copy_without_undo(read_only)
        a = self.pyatspi
        # The next job asks first, naming the read-only disk; Return keeps it from running.
        self.select("report 5.txt")
        self.keys("ctrl+shift+c")
        self.named("Run without undo?", timeout=30.0)
        self.node(a.ROLE_LABEL, f"{self.db} can't be written: it or its disk became read-only. Its record for undo "
                                "can't be written, so Ctrl+Z couldn't take it back, nor any job before it.")
        self.keys("Return")
        until(lambda: not self.all_matching(lambda n: n.name == "Run without undo?"), 30, "the question closed")
        self.assertNotIn("report 5.txt", os.listdir(self.work))
        self.home.stop(proc)

    def test_a_database_whose_folder_is_renamed_away_is_not_made_anew(self):
        data = self.home.path("home", "db-folder")
        self.db = os.path.join(data, "orv.db")
        self.env["ORVANEL_DB"] = self.db
        proc = self.start(self.docs, self.work)
        self.job("ctrl+shift+c", ["report 1.txt"], "Copied 1 item. Ctrl+Z undoes it.")
        os.rename(data, data + " away")
        # The window says so as soon as the program next uses its database (a folder visited here).
        self.assertEqual(self.send("go", self.home.path("home")).returncode, 0)
        self.notice(f"Orvanel can't write its database. {self.db} was moved or deleted while Orvanel was running. "
                    "Until it can, jobs can't be undone, and changes to settings and history aren't kept. A job that "
                    "would keep a record for undo asks before it runs without one.")
        self.assertEqual(self.send("go", self.docs).returncode, 0)
        until(lambda: self.send("path").stdout.strip().endswith("/Documents"), 30, "back in Documents")
        self.assertFalse(os.path.exists(data), "a new database at the old path")
        # A job asks first; Return keeps it from running.
        self.select("report 4.txt")
        self.keys("ctrl+shift+c")
        self.named("Run without undo?", timeout=30.0)
        self.keys("Return")
        until(lambda: not self.all_matching(lambda n: n.name == "Run without undo?"), 30, "the question closed")
        self.assertNotIn("report 4.txt", os.listdir(self.work))
        self.assertFalse(os.path.exists(data), "a new database at the old path")
        self.home.stop(proc)

    def test_a_copy_onto_a_full_disk_names_the_destination(self):
        small = self.home.path("home", "small")
        os.makedirs(small)
        with open(os.path.join(self.docs, "huge.bin"), "wb") as f:
            f.write(os.urandom(2 << 20))
        # The destination is a small disk of its own, seen by the program only.
        self.home.wrap = in_private_mounts(f"mount -t tmpfs -o size=512k tmpfs {shlex.quote(small)}; exec \"$@\"")
        proc = self.start(self.docs, small)
        # The destination as this machine names it.
        self.job("ctrl+shift+c", ["huge.bin"],
                 os.path.join(small, "huge.bin") + ": There is not enough space on the disk. "
                 "1 item wasn't copied. ")
        self.home.stop(proc)

    def test_five_jobs_are_taken_back_newest_first(self):
        start_docs, start_work = tree(self.docs), tree(self.work)
        proc = self.start(self.docs, self.work)
        # A copy, a replacing move, a rename, a new zip and a delete, one after the other.
        self.job("ctrl+shift+c", ["report 1.txt"], "Copied 1 item. Ctrl+Z undoes it.")
        self.job("ctrl+shift+m", ["report 2.txt", "report 3.txt"],
                 "Moved 2 items (2 replaced). Ctrl+Z moves them back; the 2 replaced can't come back.", "Replace")
        after_move = tree(self.docs), tree(self.work)
        self.select("report 4.txt")
        self.keys("F2")
        self.focused_text("report 4.txt", "the editor holding report 4.txt")
        self.x.xdotool("type", "--delay", "40", "renamed")
        self.keys("Return")
        self.notice("Renamed 1 item. Ctrl+Z undoes it.")
        after_rename = tree(self.docs), tree(self.work)
        self.select("report 5.txt")
        self.assertEqual(self.send("run", "zip").returncode, 0)
        self.focused_text(what="the archive's name")
        self.keys("Return")
        self.notice("Made report 5.zip with 1 file. Ctrl+Z undoes it.")
        made = tree(self.docs)
        self.assertIn("report 5.zip", made)
        with zipfile.ZipFile(os.path.join(self.docs, "report 5.zip")) as z:
            self.assertEqual(z.namelist(), ["report 5.txt"])
        after_zip = made, tree(self.work)
        self.select("report 6.txt")
        self.assertEqual(self.send("run", "delete").returncode, 0)
        self.named("Move \u201creport 6.txt\u201d to the Recycle Bin?", timeout=30.0)
        self.keys("Return")
        self.notice("Moved 1 item to the Recycle Bin. Ctrl+Z undoes it.")
        self.assertNotIn("report 6.txt", tree(self.docs))

        # Ctrl+Z five times: each takes back the newest job still standing.
        self.undo("Restored 1 item. ")
        self.assertEqual((tree(self.docs), tree(self.work)), after_zip)
        self.undo("Removed the new zip. ")
        self.assertEqual((tree(self.docs), tree(self.work)), after_rename)
        self.undo("Undid rename of 1 item. ")
        self.assertEqual((tree(self.docs), tree(self.work)), after_move)
        self.undo("Moved 2 items back; the 2 items it replaced can't come back (report 2.txt, report 3.txt). ")
        work = {k: v for k, v in start_work.items() if k not in ("report 2.txt", "report 3.txt")}
        work["report 1.txt"] = start_docs["report 1.txt"]
        self.assertEqual((tree(self.docs), tree(self.work)), (start_docs, work))
        self.undo("Undid copy of 1 item. ")
        self.assertEqual(tree(self.docs), start_docs)
        self.assertEqual(tree(self.work), {k: v for k, v in work.items() if k != "report 1.txt"})
        self.home.stop(proc)


    def test_a_copy_cut_off_by_sigkill_is_taken_back_after_the_next_start(self):
        photos = os.path.join(self.docs, "photos")
        for i in range(300):
            write(os.path.join(photos, f"p{i:03}.jpg"), f"photo {i} " * (i % 50 + 1))
        # Each photo's copy waits 10 ms first: the job lasts some seconds.
        self.env["ORVANEL_FAULT_DELAY"] = "copy_file 10 " + windows(photos)
        proc = self.start(self.docs, self.work)
        self.job("ctrl+shift+c", ["report 8.txt"], "Copied 1 item. Ctrl+Z undoes it.")
        before = tree(self.work)
        self.select("photos")
        self.keys("ctrl+shift+c")
        copied = os.path.join(self.work, "photos")
        until(lambda: os.path.isdir(copied) and len(os.listdir(copied)) >= 40, 60, "some photos copied")
        proc.kill()
        proc.wait(30)
        self.assertTrue(0 < len(os.listdir(copied)) < 300)

        proc = self.start(self.docs, self.work)
        told = self.matching(lambda n: re.fullmatch(
            r"1 job didn't finish\. Copy to " + re.escape(self.work) + r" \(([\d,]+) items finished\)\n"
            r"Orvanel closed while it was running\. Check the destination folder\. "
            r"Undo takes back what it finished\.", n.name or "") is not None, "the notice of the cut-off copy", 60)
        finished = re.search(r"\(([\d,]+) items", told.name).group(1)
        self.focus_main_window()
        self.keys("ctrl+z")
        self.notice(f"Undid copy of {finished} items. ")
        self.assertEqual(tree(self.work), before)
        self.home.stop(proc)

    def test_a_download_cut_off_by_closing_the_window_leaves_no_partial_file(self):
        account = test_account()
        if not account:
            self.skipTest("needs root for the test account")
        user, password, uid, gid = account
        server = Vsftpd(account, extra="local_max_rate=300000\n")
        self.addCleanup(server.close)
        big = os.path.join(server.root, "docs", "big.bin")
        with open(big, "wb") as f:
            f.write(os.urandom(6 << 20))
        os.chown(big, uid, gid)
        proc = self.start(self.work, self.work)
        # The server's folder typed into the path box, the password into its prompt.
        a = self.pyatspi
        self.keys("ctrl+l")
        self.focused(self.matching(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Path", "the path box"),
                     "the path box")
        self.keys("ctrl+a")
        self.x.xdotool("type", "--delay", "20", f"ftp://{user}@127.0.0.1:{server.port}/docs")
        self.keys("Return")
        field = self.matching(lambda n: n.getRole() == a.ROLE_PASSWORD_TEXT and n.getState().contains(a.STATE_SHOWING),
                              "the password field", 60)
        self.click(field)
        self.x.xdotool("type", "--delay", "20", password)
        self.keys("Return")
        until(lambda: self.send("path").stdout.strip().startswith("ftp://"), 60, "the server's folder shown")
        self.node(a.ROLE_LABEL, "big.bin", timeout=60.0)
        self.select("big.bin")
        self.focus_main_window()
        self.keys("ctrl+shift+c")
        partial = lambda: [n for n in os.listdir(self.work) if ".orv-part-" in n]
        until(lambda: partial() and os.path.getsize(os.path.join(self.work, partial()[0])) > 0, 60,
              "the download under way")
        ask_to_close(self.x.display, until(lambda: program_windows(self.x.display), 30, "the window")[0])
        proc.wait(60)
        left = partial()

        # What the program's end couldn't remove, the next start does, and says so.
        proc = self.start(self.work, self.work)
        if left:
            self.notice("1 job didn't finish. Copy to " + self.work + " (nothing finished, 1 unfinished file removed)\n"
                        "Orvanel closed while it was running. Check the destination folder.")
        until(lambda: not partial(), 30, "the partial file gone")
        self.assertFalse(os.path.exists(os.path.join(self.work, "big.bin")))
        self.home.stop(proc)

    def test_an_upload_over_a_file_cut_off_by_sigkill_leaves_the_old_file_whole(self):
        account = test_account()
        if not account:
            self.skipTest("needs root for the test account")
        user, password, uid, gid = account
        server = Vsftpd(account, extra="local_max_rate=300000\n")
        self.addCleanup(server.close)
        docs = os.path.join(server.root, "docs")
        old = os.path.join(docs, "up.bin")
        with open(old, "wb") as f:
            f.write(os.urandom(1 << 20))
        os.chown(old, uid, gid)
        old_hash = tree(docs)["up.bin"]
        named = sorted(n for n in os.listdir(docs) if not n.startswith("."))
        with open(os.path.join(self.work, "up.bin"), "wb") as f:
            f.write(os.urandom(6 << 20))
        a = self.pyatspi
        url = f"ftp://{user}@127.0.0.1:{server.port}/docs"

        def signed_in():
            field = self.matching(lambda n: n.getRole() == a.ROLE_PASSWORD_TEXT
                                  and n.getState().contains(a.STATE_SHOWING), "the password field", 60)
            self.click(field)
            self.x.xdotool("type", "--delay", "20", password)
            self.keys("Return")

        proc = self.home.start_ready(self.work, "--second", url, env=self.env)
        self.find_app()
        self.focus_main_window()
        signed_in()
        self.node(a.ROLE_LIST_ITEM, "up.bin", timeout=60.0)
        self.select("up.bin")
        self.focus_main_window()
        self.keys("ctrl+shift+c")
        self.answer("Replace")
        hidden = lambda: [n for n in os.listdir(docs) if n.startswith(".up.bin.orv-up-")]
        until(lambda: hidden() and os.path.getsize(os.path.join(docs, hidden()[0])) > (256 << 10), 60,
              "the upload under way")
        proc.kill()
        proc.wait(30)
        # The server's file is the old one, whole; nothing new stands under a name of its own.
        self.assertEqual(tree(docs)["up.bin"], old_hash)
        self.assertEqual(sorted(n for n in os.listdir(docs) if not n.startswith(".")), named)

        # The next start, signed in again, removes what the upload left.
        proc = self.home.start_ready(self.work, "--second", url, env=self.env)
        self.find_app()
        self.focus_main_window()
        signed_in()
        until(lambda: not hidden(), 60, "the upload's hidden file gone")
        self.assertEqual(tree(docs)["up.bin"], old_hash)
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
