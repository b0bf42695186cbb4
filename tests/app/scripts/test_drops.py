"""Drops onto the real window under a private X server, dragged with the
mouse as a user does (xdotool's mousedown, mousemove and mouseup): a file
from display 1 onto a folder row of display 2 moves on one volume and copies
with Ctrl held or onto another volume (a tmpfs); onto a file row or with Alt
nothing happens; the first drag from the inactive display goes on after its
press made it active; a right-button drag of two folders shows the drop menu,
whose "Make junctions here" makes symbolic links (read with os.readlink);
and a small drag-source program of the tests drops files from outside (a
source that allows only copying gets a copy; a web address drops nothing);
with a tree beside each display, a drag held over the second display's tree
puts that tree in use (its display becomes the active one) and the drop
lands in the row's folder. Files are compared by hash; the rows' places
come through AT-SPI."""
import hashlib
import os
import shutil
import subprocess
import tempfile
import time

from apptest import PROGRAM, AccessTest, DragSource, main_on_a_private_bus, sqlite, uitest, until

# The tests' drag source, built beside the program.
DRAG_SOURCE = os.path.normpath(os.path.join(os.path.dirname(PROGRAM or "."), "..", "..", "tests", "app",
                                            "orv_drag_source"))


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class DropsOnTheWindow(AccessTest):
    def setUp(self):
        super().setUp()
        self.src = self.home.path("home", "src")
        self.dst = self.home.path("home", "dst")
        for folder in (self.src, self.dst, os.path.join(self.dst, "inbox"), os.path.join(self.dst, "links"),
                       os.path.join(self.src, "alpha"),
                       os.path.join(self.src, "beta")):
            os.makedirs(folder)
        for i, name in enumerate(("one.txt", "two.txt", "three.txt", "four.txt", "five.txt")):
            with open(os.path.join(self.src, name), "w") as f:
                f.write(name * (50 + i))
        with open(os.path.join(self.dst, "plain.txt"), "w") as f:
            f.write("plain")
        self.hashes = {n: digest(os.path.join(self.src, n)) for n in os.listdir(self.src) if n.endswith(".txt")}
        self.places = {}

    def centre(self, name):
        if name not in self.places:
            e = self.extents(self.named(name))
            self.places[name] = (e.x + e.width // 2, e.y + e.height // 2)
        return self.places[name]

    def settled(self):
        """Waits for every job to have ended and the window's layout to be as it was at the
        start and to stay so for a moment (a notice shown after a job pushes the displays down
        until it hides; it comes a little after the job's end), then forgets the rows' places."""
        if not hasattr(self, "anchor"):
            self.anchor = self.centre("inbox")
        node = self.named("inbox")
        until(lambda: sqlite(self.db, "select count(*) from jobs where state in "
                                      "('queued', 'counting', 'running', 'waiting_user')") == "0", 60, "every job ended")
        held_since = [None]

        def back_and_still():
            e = self.extents(node)
            if (e.x + e.width // 2, e.y + e.height // 2) != self.anchor:
                held_since[0] = None
                return False
            held_since[0] = held_since[0] or time.time()
            return time.time() - held_since[0] >= 1.5
        until(back_and_still, 60, "the window's layout back as it was")
        self.places = {"inbox": self.anchor}

    def at_now(self, name):
        """Where the row is on screen now, asked anew."""
        e = self.extents(self.named(name))
        return e.x + e.width // 2, e.y + e.height // 2

    def drag(self, start, end, button=1, modifier=None, answered=None, onto=None):
        """Presses at `start`, moves by hand's steps to `end` and lets go there
        (after `answered`, when given, has waited for the target's answer). With `onto`,
        the name of the target row, the last moves go to where that row is then, as a hand
        follows a row that moved under it."""
        x0, y0 = start
        x1, y1 = end
        self.x.xdotool("mousemove", "--sync", str(x0), str(y0))
        time.sleep(0.2)
        if modifier:
            self.x.xdotool("keydown", modifier)
        self.x.xdotool("mousedown", str(button))
        steps = 24
        for i in range(1, steps + 1):
            self.x.xdotool("mousemove", str(x0 + (x1 - x0) * i // steps), str(y0 + (y1 - y0) * i // steps))
            time.sleep(0.04)
        if answered:
            answered()
        if onto:
            x1, y1 = self.at_now(onto)
        # A few small moves over the target, so that it answers before the drop.
        for dx in (1, -1, 0):
            self.x.xdotool("mousemove", "--sync", str(x1 + dx), str(y1))
            time.sleep(0.1)
        self.x.xdotool("mouseup", str(button))
        if modifier:
            self.x.xdotool("keyup", modifier)
        time.sleep(0.2)

    def moved(self, name, folder):
        target = os.path.join(folder, name)
        return os.path.exists(target) and not os.path.exists(os.path.join(self.src, name)) and \
            digest(target) == self.hashes[name]

    def copied(self, name, folder):
        target = os.path.join(folder, name)
        return os.path.exists(target) and os.path.exists(os.path.join(self.src, name)) and \
            digest(target) == self.hashes[name]

    def lands(self, check, what, timeout=60):
        """Waits for `check`; failing, says what the two folders hold, what was selected and which
        jobs ran."""
        try:
            until(check, timeout, what)
        except AssertionError as e:
            held = {f: sorted(os.listdir(f)) for f in (self.src, self.dst, os.path.join(self.dst, "inbox"),
                                                      os.path.join(self.dst, "links"))}
            jobs = sqlite(self.db, "select kind, state from jobs order by rowid")
            raise AssertionError(f"{e}; the folders hold {held}; selected {self.send('selected').stdout.split()}; "
                                 f"the jobs: {jobs!r}") from None

    def test_drags_between_the_displays(self):
        inbox = os.path.join(self.dst, "inbox")
        self.home.start_ready(self.src, "--second", self.dst, env=self.env)
        self.find_app()
        self.focus_main_window()

        # First, while no row has moved: a right-button drag of two folders shows the drop menu;
        # its junctions are symbolic links.
        self.settled()
        self.click_at(*self.centre("alpha"))
        self.click_at(*self.centre("beta"), modifier="ctrl")
        until(lambda: sorted(p.split("/")[-1] for p in self.send("selected").stdout.split()) == ["alpha", "beta"],
              20, "both folders selected")
        self.drag(self.centre("beta"), self.centre("links"), button=3)
        for row in ("Copy here", "Move here", "Make symbolic links here", "Make junctions here", "Cancel"):
            self.menu_row(row, timeout=20)
        self.click(self.menu_row("Make junctions here"))
        for name in ("alpha", "beta"):
            link = os.path.join(self.dst, "links", name)
            until(lambda: os.path.islink(link), 60, f"a link to {name}")
            self.assertEqual(os.readlink(link).rstrip("/"), os.path.join(self.src, name))
        self.assertTrue(os.path.isdir(os.path.join(self.src, "alpha")))

        # Onto a file row and with Alt: nothing; the next real drop shows nothing came of them.
        self.settled()
        self.drag(self.centre("three.txt"), self.centre("plain.txt"))
        self.drag(self.centre("three.txt"), self.centre("inbox"), modifier="alt")
        # One volume: a move.
        self.drag(self.centre("one.txt"), self.centre("inbox"), onto="inbox")
        self.lands(lambda: self.moved("one.txt", inbox), "one.txt moved into inbox")
        self.assertTrue(os.path.exists(os.path.join(self.src, "three.txt")))
        self.assertFalse(os.path.exists(os.path.join(inbox, "three.txt")))
        self.assertFalse(os.path.exists(os.path.join(self.dst, "three.txt")))
        # With Ctrl held: a copy.
        self.settled()
        self.drag(self.centre("two.txt"), self.centre("inbox"), modifier="ctrl", onto="inbox")
        self.lands(lambda: self.copied("two.txt", inbox), "two.txt copied into inbox")

    def test_the_first_drag_from_the_inactive_display_moves(self):
        self.home.start_ready(self.src, "--second", self.dst, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.send("path").stdout.strip().endswith("/src"), 30, "the left display active")
        self.settled()
        # The press makes the right display active, and the same drag goes on.
        self.drag(self.centre("plain.txt"), self.centre("alpha"))
        moved = os.path.join(self.src, "alpha", "plain.txt")
        until(lambda: os.path.exists(moved) and not os.path.exists(os.path.join(self.dst, "plain.txt")), 60,
              "plain.txt moved into alpha")
        with open(moved) as f:
            self.assertEqual(f.read(), "plain")

    def test_a_drop_onto_another_volume_copies(self):
        if not os.path.isdir("/dev/shm") or os.stat("/dev/shm").st_dev == os.stat(self.src).st_dev:
            self.skipTest("no second volume")
        other = tempfile.mkdtemp(prefix="orv-drop-", dir="/dev/shm")
        self.addCleanup(shutil.rmtree, other, True)
        os.makedirs(os.path.join(other, "shelf"))
        self.home.start_ready(self.src, "--second", other, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.drag(self.centre("four.txt"), self.centre("shelf"))
        until(lambda: self.copied("four.txt", os.path.join(other, "shelf")), 60, "four.txt copied to the tmpfs")

    def test_a_tree_row_under_the_drag_puts_its_tree_in_use(self):
        # A tree beside each display, stored before the start that reads it.
        first = self.home.start_ready(self.src, env=self.env)
        sqlite(self.db, "insert or replace into settings (key, value, created_at, updated_at) values "
                        "('tree.per_display', 'true', 0, 0)")
        self.home.stop(first)
        self.home.start_ready(self.src, "--second", self.dst, env=self.env)
        self.find_app()
        self.focus_main_window()
        a = self.pyatspi

        # The two trees' lists; the second display's is the one further right.
        trees = []

        def a_tree(n):
            if n.getRole() == a.ROLE_TREE and n.name == "Folders" and n not in trees:
                trees.append(n)
            return len(trees) == 2
        self.matching(a_tree, "two folder trees", 30)
        second = max(trees, key=lambda n: self.extents(n).x)
        items = (a.ROLE_TREE_ITEM, a.ROLE_TABLE_CELL)  # as the bridge names them
        row = self.matching(lambda n: n.getRole() in items and n.name == "dst" and n.parent is not None
                            and self.extents(n.parent).x == self.extents(second).x,
                            "the second tree's row of dst", 30)
        e = self.extents(row)
        target = (e.x + min(e.width, 120) // 2, e.y + e.height // 2)
        start = self.centre("one.txt")
        self.assertLess(start[0], self.extents(second).x)
        until(lambda: self.send("path").stdout.strip().split("/")[-1] == "src", 20, "the first display active")

        # Pressed on a file of the first display and held over the second tree's row.
        x0, y0 = start
        x1, y1 = target
        self.x.xdotool("mousemove", "--sync", str(x0), str(y0))
        time.sleep(0.2)
        self.x.xdotool("mousedown", "1")
        try:
            steps = 24
            for i in range(1, steps + 1):
                self.x.xdotool("mousemove", str(x0 + (x1 - x0) * i // steps), str(y0 + (y1 - y0) * i // steps))
                time.sleep(0.04)

            def in_use():
                # Small moves keep the drag answering while the pipe is asked.
                self.x.xdotool("mousemove", "--sync", str(x1 + 1), str(y1))
                self.x.xdotool("mousemove", "--sync", str(x1), str(y1))
                return self.send("path").stdout.strip().split("/")[-1] == "dst"
            until(in_use, 30, "the second display's tree in use during the drag")
        finally:
            self.x.xdotool("mouseup", "1")
        until(lambda: self.moved("one.txt", self.dst), 60, "one.txt moved into the tree row's folder")

    def test_drops_from_another_program(self):
        if not os.access(DRAG_SOURCE, os.X_OK):
            uitest.skip_missing("the drag source is not built")
        inbox = os.path.join(self.dst, "inbox")
        self.home.start_ready(self.src, "--second", self.dst, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.settled()

        def source(*args):
            proc = DragSource(self, DRAG_SOURCE, *args)
            self.assertEqual(proc.take("ready"), "ready")
            until(lambda: self.window_ids("drag source"), 30, "the drag source's window")
            time.sleep(0.5)
            return proc

        def drop(proc, answer_within=30):
            self.settled()
            self.drag((1260, 80), self.anchor, answered=lambda: proc.take("over ", answer_within))
            return proc.take("dropped", 30)

        # A web address drops nothing (the window may never answer it with an action).
        proc = source("http://example.com/page.html")
        self.assertEqual(drop(proc, answer_within=5), "dropped none")
        proc.close()
        # Local files move on one volume; the source is told so.
        proc = source(os.path.join(self.src, "five.txt"))
        self.assertEqual(drop(proc), "dropped move")
        until(lambda: self.moved("five.txt", inbox), 60, "five.txt moved by the outside drop")
        proc.close()
        # A source that allows only copying gets a copy.
        proc = source("--allow=copy", os.path.join(self.src, "three.txt"))
        self.assertEqual(drop(proc), "dropped copy")
        until(lambda: self.copied("three.txt", inbox), 60, "three.txt copied by the outside drop")
        self.assertEqual(os.listdir(self.dst).count("page.html"), 0)
        self.assertFalse(os.path.exists(os.path.join(inbox, "page.html")))


if __name__ == "__main__":
    main_on_a_private_bus()
