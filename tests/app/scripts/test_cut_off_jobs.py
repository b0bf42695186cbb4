"""Four kinds of job started in the real program under a private X server,
driven with xdotool and read through AT-SPI, the program killed with SIGKILL
while the job runs (each of its items slowed down), then started again:
recycling many files, a batch rename (`*` to `g*`), extracting a tar.gz,
making a zip, and a copy whose folder another process swaps for a link before
the next start. The next start's notice gives the count of what the job
finished (what the disk shows), no broken file stands under a final name,
and Ctrl+Z takes back exactly what the cut-off job did, leaving an older job
as it was: the folders' hashes are as before the job, and the older job's
record is still there to undo."""
import os
import re
import subprocess

from apptest import AccessTest, main_on_a_private_bus, sqlite, until
from test_undo import JobSteps, tree, windows, write


class CutOffJobsInTheWindow(JobSteps, AccessTest):
    tools = ("sqlite3", "bsdtar")

    def setUp(self):
        super().setUp()
        self.docs = self.home.path("home", "Documents")
        self.work = self.home.path("home", "Work")
        write(os.path.join(self.docs, "report.txt"), "the report, copied before " * 20)
        os.makedirs(self.work)

    def go(self, folder, first):
        """The left display on the folder, its item `first` shown."""
        self.assertEqual(self.send("go", folder).returncode, 0)
        until(lambda: self.send("path").stdout.strip().endswith("/" + os.path.basename(folder)), 30, "the folder shown")
        self.node(self.pyatspi.ROLE_LIST_ITEM, first, timeout=60.0)

    def select_all(self, count):
        self.focus_main_window()
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.keys("ctrl+a")
        until(lambda: len(self.send("selected").stdout.splitlines()) == count, 30, f"the {count} items selected")

    def older_job(self):
        """The older job: a copy of the report into Work, finished."""
        self.select("report.txt")
        self.keys("ctrl+shift+c")
        self.named("Copied 1 item. Ctrl+Z undoes it.", timeout=60.0)
        return sqlite(self.db, "select job_id from undo_entries where state = 'done'")

    def cut_off(self, proc, ready, what):
        until(ready, 120, what)
        proc.kill()
        proc.wait(30)

    def restarted_notice(self, pattern):
        """The next start and its notice of the cut-off job; the count it gives."""
        proc = self.start(self.docs, self.work)
        told = self.matching(lambda n: re.fullmatch(pattern, n.name or "") is not None, "the notice of the cut-off job", 60)
        found = re.search(r"\(([\d,]+) items? finished", told.name)
        return proc, int(found.group(1).replace(",", "")) if found else 0

    def undo(self, text):
        self.focus_main_window()
        self.keys("ctrl+z")
        return self.named(text, timeout=60.0)

    def kept_for_undo(self, job):
        return sqlite(self.db, f"select state from undo_entries where job_id = '{job}'")

    CLOSED = r"Orvanel closed while it was running\. Check the destination folder\."

    def test_a_recycling_cut_off_is_restored_exactly(self):
        bulk = self.home.path("home", "bulk")
        names = [f"f{i:04}.txt" for i in range(2000)]
        for n in names:
            write(os.path.join(bulk, n), f"file {n}\n" * 3)
        before = tree(bulk)
        self.env["ORVANEL_FAULT_DELAY"] = "trash 3 " + windows(bulk)
        proc = self.start(self.docs, self.work)
        older = self.older_job()
        work = tree(self.work)
        self.go(bulk, names[0])
        self.select_all(len(names))
        self.keys("Delete")
        self.matching(lambda n: (n.name or "").startswith("Move these 2,000 items to the Recycle Bin?"), "the question", 30.0)
        self.keys("Return")
        gone = lambda: len(names) - len(os.listdir(bulk))  # noqa: E731
        self.cut_off(proc, lambda: gone() >= 300, "some files recycled")
        left = os.listdir(bulk)
        finished = len(names) - len(left)
        self.assertLess(finished, len(names))
        # Each one gone is whole in the Recycle Bin.
        trash = self.home.path("data", "Trash", "files")
        for n in names:
            if n not in left:
                with open(os.path.join(trash, n)) as f:
                    self.assertEqual(f.read(), f"file {n}\n" * 3)

        proc, told = self.restarted_notice(r"1 job didn't finish\. Delete \([\d,]+ items finished\)\n" + self.CLOSED +
                                           r" Undo takes back what it finished\.")
        self.assertEqual(told, finished)
        self.undo(f"Restored {finished:,} items. ")
        self.assertEqual(tree(bulk), before)
        self.assertEqual(tree(self.work), work)
        self.assertEqual(self.kept_for_undo(older), "done")
        self.home.stop(proc)

    def test_a_batch_rename_cut_off_is_renamed_back_exactly(self):
        album = self.home.path("home", "album")
        names = [f"p{i:03}.jpg" for i in range(400)]
        for n in names:
            write(os.path.join(album, n), f"picture {n}")
        before = tree(album)
        self.env["ORVANEL_FAULT_DELAY"] = "rename 25 " + windows(album)
        proc = self.start(self.docs, self.work)
        older = self.older_job()
        self.go(album, names[0])
        self.select_all(len(names))
        self.keys("shift+F2")
        self.node(self.pyatspi.ROLE_DIALOG, "Rename 400 items", timeout=30.0)
        self.focused_text(what="the old-name field")
        self.x.xdotool("type", "--delay", "40", "*")
        self.keys("Tab")
        self.x.xdotool("type", "--delay", "40", "g*")
        self.matching(lambda n: (n.name or "").startswith("400 to rename"), "the preview")
        footer = self.extents(self.named("Copy names")).y
        self.click(self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == "Apply"
                                 and abs(self.extents(n).y - footer) < 8, "the footer's Apply"))
        renamed = lambda: sum(n.startswith("g") for n in os.listdir(album))  # noqa: E731
        self.cut_off(proc, lambda: renamed() >= 60, "some files renamed")
        finished = renamed()
        self.assertLess(finished, len(names))
        self.assertEqual(len(os.listdir(album)), len(names))

        proc, told = self.restarted_notice(r"1 job didn't finish\. Rename \([\d,]+ items finished\)\n" + self.CLOSED +
                                           r" Undo takes back what it finished\.")
        self.assertEqual(told, finished)
        self.undo(f"Undid rename of {finished} items. ")
        self.assertEqual(tree(album), before)
        self.assertEqual(self.kept_for_undo(older), "done")
        self.home.stop(proc)

    def test_an_extraction_cut_off_is_removed_exactly(self):
        got = self.home.path("home", "got")
        src = self.home.path("tmp", "made")
        names = [f"pack/t/in{i:04}.txt" for i in range(600)]
        for n in names:
            write(os.path.join(src, n), f"inside {n}\n" * 4)
        os.makedirs(got)
        subprocess.run(["bsdtar", "-czf", os.path.join(got, "pack.tar.gz"), "-C", src, "pack"], check=True)
        before = tree(got)
        out = os.path.join(got, "pack")
        self.env["ORVANEL_FAULT_DELAY"] = "create 15 " + windows(out)
        proc = self.start(self.docs, self.work)
        older = self.older_job()
        self.go(got, "pack.tar.gz")
        self.select("pack.tar.gz")
        self.focus_main_window()
        self.keys("shift+F10")
        self.click(self.menu_row("Extract here"))
        extracted = lambda: sum(len(f) for _, _, f in os.walk(out)) if os.path.isdir(out) else 0  # noqa: E731
        self.cut_off(proc, lambda: extracted() >= 100, "some files extracted")
        # Every file under its name is whole.
        finished = 0
        for folder, _, files in os.walk(out):
            for f in files:
                rel = os.path.relpath(os.path.join(folder, f), out)
                if f.startswith("."):
                    continue
                finished += 1
                with open(os.path.join(folder, f)) as got_file, open(os.path.join(src, rel)) as want:
                    self.assertEqual(got_file.read(), want.read(), rel)
        self.assertLess(finished, len(names))

        proc, told = self.restarted_notice(r"1 job didn't finish\. Extract to " + re.escape(out) +
                                           r" \([\d,]+ items finished(, \d+ unfinished files? removed)?\)\n" +
                                           self.CLOSED + r" Undo takes back what it finished\.")
        self.assertEqual(told, finished)
        self.undo("Removed 1 item. ")
        self.assertEqual(tree(got), before)
        self.assertEqual(self.kept_for_undo(older), "done")
        self.home.stop(proc)

    def test_a_zip_cut_off_leaves_no_archive_and_takes_back_nothing_older(self):
        big = self.home.path("home", "big")
        os.makedirs(os.path.join(big, "mv"))
        for i in range(3):
            with open(os.path.join(big, "mv", f"part{i}.bin"), "wb") as f:
                f.write(os.urandom(4 << 20))
        before = tree(big)
        self.env["ORVANEL_FAULT_DELAY"] = "open 1500 " + windows(os.path.join(big, "mv"))
        proc = self.start(self.docs, self.work)
        older = self.older_job()
        self.go(big, "mv")
        self.select("mv")
        self.assertEqual(self.send("run", "zip").returncode, 0)
        self.focused_text(what="the archive's name")
        self.keys("Return")
        hidden = lambda: [n for n in os.listdir(big) if n.startswith(".mv.zip.orv-")]  # noqa: E731
        self.cut_off(proc, lambda: hidden() and os.path.getsize(os.path.join(big, hidden()[0])) > 0, "the zip being written")
        # Nothing under the archive's name: it is written out of sight.
        self.assertFalse(os.path.exists(os.path.join(big, "mv.zip")))

        proc, told = self.restarted_notice(r"1 job didn't finish\. New zip to " + re.escape(os.path.join(big, "mv.zip")) +
                                           r" \(nothing finished, 1 unfinished file removed\)\n" + self.CLOSED)
        self.assertEqual(told, 0)
        self.assertEqual(tree(big), before)
        # Ctrl+Z: the cut-off job, which had made nothing; the older copy stays.
        self.undo("Nothing to take back: the job hadn't changed anything yet. ")
        self.assertEqual(tree(big), before)
        self.assertEqual(self.kept_for_undo(older), "done")
        self.assertIn("report.txt", os.listdir(self.work))
        self.home.stop(proc)

    def test_a_copy_whose_folder_was_swapped_for_a_link_touches_nothing_there(self):
        """A copy into Work cut off; before the next start another process puts a
        link to a folder outside in Work's place, holding files of the copy's names.
        The start touches nothing there and says so; Ctrl+Z takes nothing back."""
        names = [f"doc{i:03}.txt" for i in range(300)]
        for n in names:
            write(os.path.join(self.docs, n), f"copied {n}\n" * 8)
        self.env["ORVANEL_FAULT_DELAY"] = "copy_file 20 " + windows(self.docs)
        proc = self.start(self.docs, self.work)
        self.go(self.docs, names[0])
        self.select_all(len(names) + 1)
        self.keys("ctrl+shift+c")
        copied = lambda: len([n for n in os.listdir(self.work) if n.startswith("doc")])  # noqa: E731
        self.cut_off(proc, lambda: copied() >= 20, "some files copied")
        # Another process: Work renamed away, a link to an outside folder in its place.
        outside = self.home.path("home", "outside")
        os.makedirs(outside)
        for n in names:
            write(os.path.join(outside, n), "outside\n")
            write(os.path.join(outside, "." + n + ".orv-copy-0123456789ab"), "outside\n")
        before = tree(outside)
        os.rename(self.work, self.work + ".away")
        os.symlink(outside, self.work)

        proc, _ = self.restarted_notice(r"1 job didn't finish\. Copy to " + re.escape(self.work) +
                                        r" \(.*its folder was moved or replaced since, so nothing in it was touched\)\n" +
                                        self.CLOSED)
        self.assertEqual(tree(outside), before)
        # The start settled the job with nothing of it to take back: Ctrl+Z reaches
        # neither the outside folder nor what the job copied into the moved one.
        away = tree(self.work + ".away")
        self.focus_main_window()
        self.keys("ctrl+z")
        self.matching(lambda n: (n.name or "").startswith("Nothing to take back: "), "the undo's answer", 60)
        self.assertEqual(tree(self.work + ".away"), away)
        self.assertEqual(tree(outside), before)
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
