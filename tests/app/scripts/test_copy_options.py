"""Copy with options in the real program under a private X server, as a user
does it with the mouse and keys: a right click on the toolbar's "Copy to
other" with one display says that two are needed; with two, the item menu's
"Copy to the other display with options…" opens the dialog with the pattern
field focused, a typed pattern and the rule "Leave it; copy only what isn't
there" chosen from the field's menu copy only the matching files, never over
a file already there, with their extended attributes; the options are stored
on OK (read with sqlite3), kept as they were by Cancel after a rule was
chosen, and by Escape in the dialog the toolbar's "Move to other" opens; a
sparse file copied to the other display keeps its holes.
Controls are found through AT-SPI on a private D-Bus session."""
import hashlib
import os

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until

SOURCES = {"a.jpg": "a picture", "b.png": "b picture", "c.txt": "some text", "kept.jpg": "mine"}
STORED = "SELECT value FROM settings WHERE key = 'copy.options'"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class CopyOptionsInTheWindow(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.source = self.home.path("home", "photos")
        self.dest = self.home.path("home", "backup")
        os.makedirs(self.source)
        os.makedirs(self.dest)
        for name, text in SOURCES.items():
            with open(os.path.join(self.source, name), "w") as f:
                f.write(text)
        os.setxattr(os.path.join(self.source, "a.jpg"), "user.origin", b"camera")
        with open(os.path.join(self.dest, "kept.jpg"), "w") as f:
            f.write("theirs")

    def choose(self, name):
        self.click(self.menu_row(name))

    def notice(self, title, message):
        """Waits for the notice, then dismisses it, so that the list below stays put."""
        text = f"{title}. {message}"
        bar = self.named(text, timeout=30.0)
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Dismiss", within=self.extents(bar)))
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == text) is None, 20, f"{title!r} dismissed")

    def dialog(self, title):
        """The dialog's panel once its title reads `title`, and the pattern field holding the keyboard."""
        self.named(title, timeout=30.0)
        panel = self.extents(self.node(self.pyatspi.ROLE_DIALOG, "Copy options"))
        field = self.focused_text(what="the pattern field", within=panel)
        return panel, field

    def gone(self, title):
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == title) is None, 20, f"{title!r} closed")

    def test_the_dialog_from_the_item_menu_and_the_toolbar(self):
        a = self.pyatspi
        proc = self.home.start_ready(self.dest, env=self.env)
        self.find_app()
        self.focus_main_window()

        # One display: the toolbar button's right click says what's missing.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Copy to other"), button=3)
        self.notice("Copy options need two displays",
                    "Turn on Dual (F6) and open the destination in the other display.")

        # Two displays: the sources on the left, the backup on the right.
        self.assertEqual(self.send("run", "dual").returncode, 0)
        self.assertEqual(self.send("go", self.source).returncode, 0)
        until(lambda: self.send("path").stdout.strip().endswith("/photos"), 20, "the sources on the left")
        self.assertEqual(self.send("select", "*").returncode, 0)
        until(lambda: len(self.send("selected").stdout.split()) == 4, 20, "the four files selected")
        stored_before = sqlite(self.db, STORED)

        self.click(self.named("a.jpg"), button=3)
        self.choose("Copy to the other display with options…")
        panel, field = self.dialog("Copy 4 items to backup")
        self.assertEqual(field.queryText().getText(0, -1), "")
        self.x.xdotool("type", "--delay", "30", "*.jpg; *.png")
        until(lambda: field.queryText().getText(0, -1) == "*.jpg; *.png", 10, "the pattern typed")
        self.click(self.node(a.ROLE_COMBO_BOX, "When an item is already there", within=panel))
        self.choose("Leave it; copy only what isn't there")
        self.named("Leave it; copy only what isn't there")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Copy", within=panel))

        copied = {n: os.path.join(self.dest, n) for n in ("a.jpg", "b.png")}
        until(lambda: all(os.path.exists(p) for p in copied.values()), 30, "the pictures copied")
        for name, path in copied.items():
            self.assertEqual(digest(path), digest(os.path.join(self.source, name)))
        self.assertFalse(os.path.exists(os.path.join(self.dest, "c.txt")), "only the patterns' files")
        with open(os.path.join(self.dest, "kept.jpg")) as f:
            self.assertEqual(f.read(), "theirs", "the file already there stays")
        # Streams are ticked at first use: the extended attribute arrives.
        self.assertEqual(os.getxattr(copied["a.jpg"], "user.origin"), b"camera")
        stored = sqlite(self.db, STORED)
        self.assertNotEqual(stored, stored_before)
        self.assertIn('"update":"Skip"', stored)
        self.assertIn('"only":"*.jpg; *.png"', stored)

        # Opened again: the stored options; a rule chosen, then Cancel, stores nothing.
        self.assertEqual(self.send("select", "*").returncode, 0)
        until(lambda: len(self.send("selected").stdout.split()) == 4, 20, "the four files selected again")
        self.click(self.named("c.txt"), button=3)
        self.choose("Copy to the other display with options…")
        panel, field = self.dialog("Copy 4 items to backup")
        self.assertEqual(field.queryText().getText(0, -1), "*.jpg; *.png")
        self.click(self.node(a.ROLE_COMBO_BOX, "When an item is already there", within=panel))
        self.choose("Ask me")
        self.named("Ask me")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Cancel", within=panel))
        self.gone("Copy 4 items to backup")
        self.assertEqual(sqlite(self.db, STORED), stored)

        # The toolbar's "Move to other", right-clicked: the dialog for a move; Escape closes it.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Move to other"), button=3)
        panel, field = self.dialog("Move 4 items to backup")
        self.node(a.ROLE_PUSH_BUTTON, "Move", within=panel)
        self.x.xdotool("key", "Escape")
        self.gone("Move 4 items to backup")
        self.assertEqual(sqlite(self.db, STORED), stored)
        self.assertEqual(sorted(os.listdir(self.source)), sorted(SOURCES))
        self.home.stop(proc)


class SparseCopyInTheWindow(AccessTest):
    def test_a_sparse_file_is_copied_with_its_holes(self):
        source, dest = self.home.path("home", "images"), self.home.path("home", "copies")
        os.makedirs(source)
        os.makedirs(dest)
        # 64 MiB holding 4 KiB at its start and 4 KiB in its middle.
        image = os.path.join(source, "disk.img")
        with open(image, "wb") as f:
            f.write(b"h" * 4096)
            f.seek(32 << 20)
            f.write(b"m" * 4096)
            f.truncate(64 << 20)
        if os.stat(image).st_blocks * 512 >= 1 << 20:
            self.skipTest("this file system keeps no holes")
        proc = self.home.start_ready(dest, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.assertEqual(self.send("run", "dual").returncode, 0)
        self.assertEqual(self.send("go", source).returncode, 0)
        until(lambda: self.send("path").stdout.strip().endswith("/images"), 20, "the image on the left")
        until(lambda: self.send("select", "disk.img").stdout.strip() == "1 item selected", 20, "the image selected")
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Copy to other"))
        copy = os.path.join(dest, "disk.img")
        until(lambda: os.path.exists(copy) and os.path.getsize(copy) == 64 << 20, 60, "the copy made")
        self.assertLess(os.stat(copy).st_blocks * 512, 1 << 20, "the copy takes the room of its data only")
        self.assertEqual(digest(copy), digest(image))
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
