"""Copies and moves over trees that don't go as planned, in the real program
under a private X server, driven with xdotool and read through AT-SPI on a
private D-Bus session, every result read on the disk: a folder pasted into
itself through a bind mount is refused, as is a move; a folder moved out of
a read-only mount stays and is said to be a copy; a folder the program can't
read is asked about, skipped, and the rest is copied and taken back by
Ctrl+Z; and copied folders keep their times. The mounts are the program's
own (a mount namespace of its own, root only); the unreadable folder is
another user's, read by a program without the right to read everything."""
import os
import shlex

from apptest import AccessTest, in_private_mounts, main_on_a_private_bus, need, sqlite, until
from test_undo import tree, windows, write
import test_drops


class CopyWalksInTheWindow(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "w")
        os.makedirs(self.root)

    def start(self, left, right=None):
        args = [left] + (["--second", right] if right else [])
        proc = self.home.start_ready(*args, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.shows(left)
        return proc

    def shows(self, folder):
        until(lambda: self.send("path").stdout.strip() == folder, 30, f"{folder} shown")

    def go(self, folder):
        self.assertEqual(self.send("go", folder).returncode, 0)
        self.shows(folder)

    def keys(self, *keys):
        self.focus_main_window()
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def select(self, *names):
        self.assertEqual(self.send("select", ";".join(names)).returncode, 0)
        until(lambda: sorted(p.split("/")[-1] for p in self.send("selected").stdout.split("\n")
                             if p) == sorted(names), 20, f"{names} selected")

    def notice(self, start, timeout=60.0):
        """The notice bar whose title starts with `start`."""
        return self.matching(lambda n: (n.name or "").startswith(start), f"a notice {start!r}", timeout)

    def rows(self):
        return sqlite(self.db, "select action || '|' || result || '|' || ifnull(detail, '') from file_log "
                               "order by id").split("\n")

    def aliased_source(self):
        """w/src (keep.txt, sub/in.txt, the empty D2 and sub/D3) and w/alias, a bind
        mount of it that is the program's own (in its mount namespace); src's tree."""
        src = os.path.join(self.root, "src")
        alias = os.path.join(self.root, "alias")
        write(os.path.join(src, "keep.txt"), "keep")
        write(os.path.join(src, "sub", "in.txt"), "in")
        os.makedirs(os.path.join(src, "D2"))
        os.makedirs(os.path.join(src, "sub", "D3"))
        os.makedirs(alias)
        self.home.wrap = in_private_mounts(f"mount --bind {shlex.quote(src)} {shlex.quote(alias)}; exec \"$@\"")
        return src, alias, tree(src)

    def test_a_folder_is_never_pasted_or_moved_into_itself_through_a_bind_mount(self):
        src, alias, before = self.aliased_source()
        proc = self.start(self.root)
        # The alias copied and pasted into src/D2.
        self.select("alias")
        self.keys("ctrl+c")
        self.go(os.path.join(src, "D2"))
        self.keys("ctrl+v")
        self.notice("Can't copy a folder into itself: alias")
        # alias/sub cut and pasted into src/sub/D3.
        self.go(alias)
        self.select("sub")
        self.keys("ctrl+x")
        self.go(os.path.join(src, "sub", "D3"))
        self.keys("ctrl+v")
        self.notice("Can't move a folder into itself: sub")
        self.home.stop(proc)
        self.assertEqual(tree(src), before)
        self.assertEqual(sorted(sqlite(self.db, "select state || ' ' || error from jobs").split("\n")),
                         ["failed Can't copy a folder into itself: alias", "failed Can't move a folder into itself: sub"])

    def test_a_folder_copied_to_the_other_display_through_a_bind_mount_is_refused(self):
        src, alias, before = self.aliased_source()
        proc = self.start(self.root, os.path.join(alias, "D2"))
        self.select("src")
        self.keys("ctrl+shift+c")
        self.notice("Can't copy a folder into itself: src")
        self.select("src")
        self.keys("ctrl+shift+m")
        self.notice("Can't move a folder into itself: src")
        self.home.stop(proc)
        self.assertEqual(tree(src), before)

    def test_a_folder_dropped_into_itself_through_a_bind_mount_is_refused(self):
        src, alias, before = self.aliased_source()
        self.start(self.root, src)
        # The alias's row dragged onto D2's row in the other display.
        centre = lambda name: (lambda e: (e.x + e.width // 2, e.y + e.height // 2))(self.extents(self.named(name)))
        # The mount is on the same volume as far as a drop can tell: a move.
        test_drops.DropsOnTheWindow.drag(self, centre("alias"), centre("D2"))
        self.notice("Can't move a folder into itself: alias")
        self.assertEqual(tree(src), before)

    def test_a_folder_moved_out_of_a_read_only_mount_is_a_copy(self):
        ro = os.path.join(self.root, "ro")
        dest = os.path.join(self.root, "dest")
        os.makedirs(os.path.join(ro, "empty"))
        os.makedirs(os.path.join(ro, "nested", "inner"))
        os.makedirs(dest)
        before = tree(ro)
        # ro is read-only to the program: a read-only bind mount of itself.
        q = shlex.quote(ro)
        self.home.wrap = in_private_mounts(f"mount --bind {q} {q}; mount -o remount,bind,ro {q}; exec \"$@\"")
        proc = self.start(ro, dest)
        self.select("empty")
        self.keys("ctrl+shift+m")
        self.notice("Moved 1 item (empty was copied, but its original couldn't be removed: "
                    "The media is write protected)")
        self.assertEqual(self.rows(), ["move|ok|copied; original kept: The media is write protected"])
        self.assertEqual(tree(ro), before)
        self.assertEqual(tree(dest), {"empty": "dir"})
        # A folder holding only an empty folder: that one is the copy it names.
        self.select("nested")
        self.keys("ctrl+shift+m")
        self.notice("Moved 2 items (inner was copied, but its original couldn't be removed: "
                    "The media is write protected)")
        self.assertEqual(tree(ro), before)
        self.assertEqual(tree(dest), {"empty": "dir", "nested": "dir", os.path.join("nested", "inner"): "dir"})
        # Ctrl+Z takes the copies away; the originals stay as they were.
        self.keys("ctrl+z")
        self.notice("Removed the copies of 1 item whose originals stayed")
        self.assertEqual(tree(dest), {"empty": "dir"})
        self.assertEqual(tree(ro), before)
        self.home.stop(proc)

    def test_an_unreadable_folder_is_asked_about_and_the_rest_is_copied(self):
        need("setpriv")
        src = os.path.join(self.root, "src")
        dest = os.path.join(self.root, "dest")
        for rel, text in (("a.txt", "a"), ("sub/b.txt", "b" * 300), ("locked/secret.txt", "s"), ("z.txt", "z")):
            write(os.path.join(src, rel), text)
        os.makedirs(dest)
        # Another user's private folder, and a program that can't read what
        # isn't open to it (no capability to read or search everything).
        locked = os.path.join(src, "locked")
        for path in (locked, os.path.join(locked, "secret.txt")):
            os.chown(path, 54321, 54321)
        os.chmod(locked, 0o700)
        self.home.wrap = ["setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"]
        proc = self.start(self.root, dest)
        self.select("src")
        self.keys("ctrl+shift+c")
        a = self.pyatspi
        self.named("Couldn't copy locked: Access is denied.", timeout=60.0)
        self.named(locked)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Skip"))
        self.notice("Copied 1 item (locked was left out: Access is denied.)")
        copied = tree(os.path.join(dest, "src"))
        self.assertEqual(copied, {k: v for k, v in tree(src).items() if not k.startswith("locked")})
        # What was copied is logged as the folder, or item by item once the
        # question kept the job waiting past its next record.
        rows = self.rows()
        self.assertEqual([r for r in rows if r != "copy|ok|"], ["copy|failed|Access is denied."])
        # Ctrl+Z takes back what was made, and says so.
        self.keys("ctrl+z")
        self.notice("Undid copy of ")
        until(lambda: tree(dest) == {}, 30, "the copy taken back")
        self.home.stop(proc)

    def test_copied_folders_keep_their_times(self):
        src = os.path.join(self.root, "src")
        dest = os.path.join(self.root, "dest")
        write(os.path.join(src, "dir-0750", "f.txt"), "f")
        write(os.path.join(src, "sticky", "g.txt"), "g")
        os.makedirs(dest)
        times = {}
        for rel, mode, when in (("dir-0750", 0o750, 1262304000.25), ("sticky", 0o1777, 1293840000.5)):
            path = os.path.join(src, rel)
            os.chmod(path, mode)
            os.utime(path, ns=(int(when * 1e9), int(when * 1e9)))
            times[rel] = os.stat(path).st_mtime_ns
        proc = self.start(src, dest)
        self.select("dir-0750", "sticky")
        self.keys("ctrl+shift+c")
        self.notice("Copied 2 items")
        for rel in times:
            st = os.stat(os.path.join(dest, rel))
            self.assertEqual(st.st_mtime_ns, times[rel], rel)
            self.assertEqual(st.st_mode & 0o7777, os.stat(os.path.join(src, rel)).st_mode & 0o7777, rel)
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
