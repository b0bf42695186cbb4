"""Names, icons, tips, the filter's error, texts and the layout in the real
program under a private X server, as a user of a Linux desktop meets them:
rows and tree rows show a host name's own characters (a colon, a byte that
isn't UTF-8 as U+FFFD), a folder with accents gets its icon without an image
error, a link shows its overlay from the start, a JPEG cut short gets no
grey half-picture, the item tip follows its preference, a pattern that
isn't valid says why in the field's tip and the status strip, "Command
prompt here" without a terminal says what is missing and with one starts it
in the folder, counts are written one way, and at 1360 x 840 and 800 x 560,
with one display and two, light and dark, the status texts stay inside
their display and the active tab keeps its width in view. Rows and texts
are read through AT-SPI on a private D-Bus session; pictures go to
ORV_TEST_SHOTS when it names a folder."""
import json
import os
import shutil
import subprocess
import time

from apptest import AccessTest, main_on_a_private_bus, sqlite, until

PLAIN_FILES = ("a.txt", "b.txt")


class Box:
    x = y = width = height = 0


def write(path, data=b"x"):
    with open(path, "wb") as f:
        f.write(data)


class NamesAndLayout(AccessTest):
    tools = ("import", "convert", "sqlite3")

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)

    # ---- helpers ----

    def extents(self, node):
        """A node's box; an empty one for a node that went away meanwhile."""
        try:
            return super().extents(node)
        except (NotImplementedError, Exception):  # noqa: B014 - pyatspi raises plain errors for stale nodes
            return Box()

    def start(self, *args, settings=None, env=None):
        """The program on the folder; `settings` are stored first (key: JSON value)."""
        if settings:
            self.store_settings(settings)
        proc = self.home.start_ready(*args, env=env or self.env)
        self.find_app()
        self.focus_main_window()
        return proc

    def store_settings(self, settings):
        if not os.path.exists(self.db):
            # A first run makes the database, then ends.
            proc = self.home.start_ready(self.folder, env=self.env)
            self.home.stop(proc)
        for key, value in settings.items():
            text = json.dumps(value).replace("'", "''")
            sqlite(self.db, "insert or replace into settings (key, value, created_at, updated_at) "
                            f"values ('{key}', '{text}', 0, 0)")

    def labels(self, within_x=None):
        """Every shown label of the window: (name, extents)."""
        found = []

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            if node.getRole() == self.pyatspi.ROLE_LABEL and node.name:
                e = self.extents(node)
                if e.width > 0 and e.height > 0 and (within_x is None or e.x >= within_x):
                    found.append((node.name, e))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(self.app)
        return found

    def label_names(self):
        return {name for name, _ in self.labels()}

    def tree_rows(self):
        items = (self.pyatspi.ROLE_TREE_ITEM, self.pyatspi.ROLE_TABLE_CELL)  # as the bridge names them
        tree = uitest_find(self, lambda n: n.getRole() == self.pyatspi.ROLE_TREE and n.name == "Folders")
        if tree is None:
            return set()
        names = set()

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            if node.getRole() in items:
                names.add(node.name)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(tree)
        return names

    def shot(self, name):
        png = self.home.path("tmp", name + ".png")
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)
        keep = os.environ.get("ORV_TEST_SHOTS")
        if keep:
            shutil.copy(png, os.path.join(keep, name + ".png"))
        return png

    def colours(self, png, x, y, w, h):
        """The colours of a box of the picture: {RRGGBB: pixels}."""
        out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "-format", "%c",
                              "histogram:info:-"], capture_output=True, text=True, check=True).stdout
        counts = {}
        for line in out.splitlines():
            line = line.strip()
            if ":" not in line or "#" not in line:
                continue
            n = int(line.split(":")[0])
            hexa = line.split("#")[1][:6].upper()
            counts[hexa] = counts.get(hexa, 0) + n
        return counts

    def path(self):
        return self.send("path").stdout.strip()

    # ---- names and icons ----

    def test_rows_tree_and_tips_show_the_names_as_the_host_has_them(self):
        write(os.path.join(self.folder, "ftp:"))
        write(os.path.join(self.folder.encode(), b"bad\xff.txt"))
        os.makedirs(os.path.join(self.folder, "tree:dir", "inner"))
        os.makedirs(os.path.join(self.folder, "ÜNÏCODE FÖLDER"))
        for name in PLAIN_FILES:
            write(os.path.join(self.folder, name))
        proc = self.start(self.folder)
        until(lambda: {"ftp:", "bad\ufffd.txt", "tree:dir", "ÜNÏCODE FÖLDER"} <= self.label_names(), 30,
              "the rows with the names as the host has them")
        names = self.label_names()
        self.assertFalse([n for n in names if any(0xF000 <= ord(c) <= 0xF0FF for c in n)],
                         "no carried private-use form is shown")
        self.shot("names_rows")

        # The item tip names the item as the row does.
        row = self.matching(lambda n: n.name == "ftp:" and n.getRole() == self.pyatspi.ROLE_LABEL
                            and self.extents(n).x > 250, "the row ftp:")
        e = self.extents(row)
        self.x.xdotool("mousemove", str(e.x + 4), str(e.y + e.height // 2))
        tip = self.named("Info tip", timeout=30)
        self.assertIsNotNone(tip)
        until(lambda: "ftp:" in self.label_names(), 10, "the tip's title")

        # The typed form goes to the same file: the rows' folder opens from its shown name.
        shown = self.path() + "/tree:dir"
        self.assertEqual(self.send("go", shown).returncode, 0)
        until(lambda: "inner" in self.label_names(), 30, "tree:dir opened from its shown name")
        self.assertEqual(self.path(), shown, "the same folder as its row's")
        # The tree's row of the folder shown has its own name too.
        until(lambda: "tree:dir" in self.tree_rows(), 30, "the tree row of tree:dir")
        self.assertFalse([n for n in self.tree_rows() if any(0xF000 <= ord(c) <= 0xF0FF for c in n)])

        # The folder with accents got its icon: no image failed to load.
        self.home.stop(proc)
        errors = proc.stderr.read()
        self.assertNotIn("Failed to get image from provider", errors)

    def test_a_picture_cut_short_gets_its_types_icon(self):
        whole = os.path.join(self.folder, "whole.jpg")
        cut = os.path.join(self.folder, "cut.jpg")
        subprocess.run(["convert", "-size", "400x400", "xc:#ff0000", "-quality", "90", whole], check=True)
        subprocess.run(["convert", "-size", "400x400", "xc:#ff0000", "-quality", "90", cut], check=True)
        with open(cut, "r+b") as f:
            f.truncate(os.path.getsize(cut) // 2)
        self.start("--view", "thumbnails", self.folder)
        boxes = {}

        def picture_boxes():
            for name, e in self.labels(within_x=250):
                if name in ("whole.jpg", "cut.jpg"):
                    boxes[name] = e
            return len(boxes) == 2

        until(picture_boxes, 30, "both thumbnails' names")

        def box_colours(name):
            e = boxes[name]
            png = self.shot("thumbnails")
            top = max(0, e.y - 140)
            return self.colours(png, e.x - 20, top, e.width + 40, e.y - top)

        def reds(counts):
            return sum(n for c, n in counts.items() if int(c[0:2], 16) > 200 and int(c[2:4], 16) < 60
                       and int(c[4:6], 16) < 60)

        def greys(counts):
            # What a JPEG decoder fills the missing part with.
            return sum(n for c, n in counts.items() if all(120 <= int(c[k:k + 2], 16) <= 136 for k in (0, 2, 4)))

        until(lambda: reds(box_colours("whole.jpg")) > 2000, 60, "the whole picture's red thumbnail")
        # The cut one shows something: its type's icon (many colours) or a half picture (grey).
        cut = until(lambda: (lambda c: c if len(c) > 20 or greys(c) > 2000 else None)(box_colours("cut.jpg")), 60,
                    "the cut picture's cell drawn")
        self.assertLess(greys(cut), 200, "no grey half-decoded picture")
        self.assertLess(reds(cut), 2000, "no part of the cut picture")

    def test_a_link_shows_its_overlay_from_the_start(self):
        write(os.path.join(self.folder, "a.txt"))
        os.symlink("a.txt", os.path.join(self.folder, "link.txt"))
        self.start(self.folder)
        rows = {}

        def both():
            for name, e in self.labels(within_x=250):
                if name in ("a.txt", "link.txt"):
                    rows[name] = e
            return len(rows) == 2

        until(both, 30, "both rows")

        def icon(name):
            # The 16-px icon stands 24 px before the name, centred in the row.
            e = rows[name]
            png = self.shot("overlay")
            return self.colours(png, e.x - 24, e.y + (e.height - 16) // 2, 16, 16)

        def drawn(counts):
            return len(counts) > 4

        plain = until(lambda: (lambda c: c if drawn(c) else None)(icon("a.txt")), 30, "the file's icon")
        linked = until(lambda: (lambda c: c if drawn(c) and c != plain else None)(icon("link.txt")), 30,
                       "the link's icon with its overlay")
        self.assertNotEqual(plain, linked)

    # ---- preferences ----

    def hover_first_file(self):
        row = self.matching(lambda n: n.name == "a.txt" and n.getRole() == self.pyatspi.ROLE_LABEL
                            and self.extents(n).x > 250, "the row a.txt")
        e = self.extents(row)
        self.x.xdotool("mousemove", str(e.x + 4), str(e.y + e.height // 2))

    def test_item_tips_follow_their_preference(self):
        for name in PLAIN_FILES:
            write(os.path.join(self.folder, name))
        proc = self.start(self.folder, settings={"tips.items": False})
        self.hover_first_file()
        # Tips off: the pointer rests well past a tip's 700 ms and none opens.
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            self.assertIsNone(uitest_find(self, lambda n: n.name == "Info tip"), "no item tip while tips are off")
            time.sleep(0.3)
        self.home.stop(proc)
        self.store_settings({"tips.items": True})
        self.start(self.folder)
        self.hover_first_file()
        self.assertIsNotNone(self.named("Info tip", timeout=30))

    # ---- the quick filter ----

    def test_an_invalid_pattern_says_why(self):
        for name in PLAIN_FILES + ("c.jpg", "d.jpg", "e.jpg"):
            write(os.path.join(self.folder, name))
        os.makedirs(os.path.join(self.folder, "sub"))
        options = {"regex": True, "any_word": False, "whole_name": False, "ignore_accents": False}
        self.start("--filter", "(a", self.folder, settings={"filter.options": options})
        message = "That isn't a regular expression that works"
        # The status strip says it.
        strip = self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_LABEL and n.name == message, "the strip's text")
        self.assertIsNotNone(strip)
        # The field's tip says it while the field has the keyboard.
        field = self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_TEXT and n.name == "Filter", "the filter field")
        self.click(field)
        f = self.extents(field)
        below = f.y + f.height
        tip = uitest_find_wait(self, lambda n: n.name == message and below <= self.extents(n).y <= below + 60, 20)
        self.shot("filter_error")
        self.assertIsNotNone(tip, "the field's tip")
        # A pattern that works: the chips count what it lets through.
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "60", r"\.jpg$")
        self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Files 3")
        self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Folders 0")

    # ---- texts ----

    def test_command_prompt_here_names_what_is_missing_or_starts_the_terminal(self):
        bin_dir = self.home.path("bin")
        os.makedirs(bin_dir)
        for tool in ("sh", "env", "pwd", "cat"):
            found = shutil.which(tool)
            if found:
                os.symlink(found, os.path.join(bin_dir, tool))
        env = dict(self.env, PATH=bin_dir)
        self.start(self.folder, env=env)
        self.assertEqual(self.home.run("--send", "run", "terminal.cmd", env=env).returncode, 0)
        self.named("No terminal program is installed")
        names = self.label_names()
        self.assertFalse([n for n in names if "cannot find the file" in n], names)

        # With the desktop's terminal installed it starts in the shown folder.
        marker = self.home.path("tmp", "terminal-ran")
        terminal = os.path.join(bin_dir, "x-terminal-emulator")
        with open(terminal, "w") as f:
            f.write(f"#!/bin/sh\npwd > '{marker}'\n")
        os.chmod(terminal, 0o755)
        self.assertEqual(self.home.run("--send", "run", "terminal.cmd", env=env).returncode, 0)
        until(lambda: os.path.exists(marker) and open(marker).read().strip(), 30, "the terminal started")
        with open(marker) as f:
            self.assertEqual(os.path.realpath(f.read().strip()), os.path.realpath(self.folder))

    def test_counts_are_written_one_way(self):
        for i in range(1200):
            write(os.path.join(self.folder, f"f{i:04}.txt"))
        self.start(self.folder)
        self.assertEqual(self.send("select", "f*").returncode, 0)
        until(lambda: any(n.startswith("1,200 of 1,200 items selected") for n in self.label_names()), 30,
              "the selection count in one form")

    # ---- layout ----

    def test_texts_fit_at_normal_sizes(self):
        for name in PLAIN_FILES:
            write(os.path.join(self.folder, name))
        long_folder = os.path.join(self.folder, "a folder with a rather long name to show in a tab")
        os.makedirs(long_folder)
        for mode, theme in ((1, "light"), (2, "dark")):
            settings = {"theme.mode": mode}
            proc = self.start(self.folder, settings=settings)
            window = self.focus_main_window()
            for tab in (long_folder, self.folder, long_folder):
                self.assertEqual(self.send("new-tab", tab).returncode, 0)
            for size in ((1360, 840), (800, 560)):
                self.x.xdotool("windowsize", "--sync", window, str(size[0]), str(size[1]))
                for layout in ("one", "two"):
                    if layout == "two":
                        self.assertEqual(self.send("run", "dual").returncode, 0)
                    # With the tree and the preview pane beside two displays, 800 px leave each
                    # display less than a tab's 96 px: two displays there go without the pane.
                    preview = not (size[0] == 800 and layout == "two")
                    if preview:
                        self.assertEqual(self.send("run", "preview").returncode, 0)
                    name = f"layout_{size[0]}x{size[1]}_{layout}_{theme}"
                    try:
                        until(lambda: self.fits(size), 30, name)
                    except AssertionError:
                        self.fail(f"{name}: {self.why}")
                    finally:
                        self.shot(name)
                    if preview:
                        self.assertEqual(self.send("run", "preview").returncode, 0)
                    if layout == "two":
                        self.assertEqual(self.send("run", "dual").returncode, 0)
            self.home.stop(proc)

    def fits(self, size):
        """In each display the status texts lie inside its strip, and its active tab inside the
        display, 96 px wide or wider."""
        labels, tabs = [], []

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            role = node.getRole()
            if role == self.pyatspi.ROLE_LABEL and node.name:
                labels.append((node.name, self.extents(node)))
            elif role == self.pyatspi.ROLE_PAGE_TAB and node.getState().contains(self.pyatspi.STATE_SELECTED):
                tabs.append(self.extents(node))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(self.app)
        strips = [(name, e) for name, e in labels if " free of " in name and ". " in name and e.width > 0]
        self.why = "no status strip"
        if not strips:
            return False
        for name, s in strips:
            parts = name.split(". ")
            inside = [e for n, e in labels if n in parts and s.y <= e.y + e.height // 2 <= s.y + s.height
                      and s.x <= e.x < s.x + s.width]
            # The free space shows only where it fits whole: in a wide window always.
            self.why = f"{name}: {len(inside)} texts in the strip"
            if len(inside) < (2 if size[0] >= 1360 else 1):
                return False
            for e in inside:
                self.why = f"{name}: a text at {e.x}+{e.width} outside {s.x}+{s.width}"
                if e.width <= 0 or e.x < s.x or e.x + e.width > s.x + s.width:
                    return False
            active = [t for t in tabs if s.x <= t.x + t.width // 2 <= s.x + s.width]
            self.why = f"{name}: {len(active)} active tabs over the strip {s.x}+{s.width}: {[(t.x, t.width) for t in tabs]}"
            if len(active) != 1:
                return False
            t = active[0]
            self.why = f"{name}: the active tab at {t.x}+{t.width} in {s.x}+{s.width}"
            if t.width < 96 or t.x < s.x or t.x + t.width > s.x + s.width:
                return False
        return True


def uitest_find(test, predicate):
    import uitest
    return uitest.find_accessible(test.app, predicate)


def uitest_find_wait(test, predicate, timeout):
    import uitest
    return uitest.wait_accessible(test.app, predicate, timeout)


if __name__ == "__main__":
    main_on_a_private_bus()
