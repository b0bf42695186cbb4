"""The attributes dialog in the real program: the demo scene "attributes"
with --snapshot, and under a private X server Alt+Shift+Enter on three files
of which one is hidden, read through AT-SPI on a private D-Bus session (the
dash of Hidden is a mixed check box); Apply without a change starts no job,
filling Hidden and applying hides all three (their stored attribute); Hidden
applied to a dot-named file and a plain one, then undone with Ctrl+Z, leaves
no stored attribute on the dot-named one."""
import os

from apptest import AccessTest, AppTest, main_on_a_private_bus, sqlite, until
from uitest import pixel

HINT = "A filled box sets it, an empty one clears it, a dash leaves each item as it is."


def files(folder, names):
    os.makedirs(folder, exist_ok=True)
    for n in names:
        with open(os.path.join(folder, n), "w") as f:
            f.write(n)


def hide(path):
    os.setxattr(path, "user.orvanel.attrib", b"0x2")


def stored(path):
    try:
        return os.getxattr(path, "user.orvanel.attrib").decode()
    except OSError:
        return ""


class AttributesScene(AppTest):
    def test_demo_scene_shows_the_dialog_and_changes_nothing(self):
        folder = self.home.path("home", "docs")
        files(folder, ["a.txt", "b.txt", "c.txt"])
        png = self.home.path("shot.png")
        done = self.home.run(folder, "--demo", "attributes", "--snapshot", png, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        # The dialog's white panel in the middle over the dimmed window.
        self.assertNotEqual(pixel(png, 20, 20), "F3F3F3")
        self.assertEqual(pixel(png, 500, 250), "FFFFFF")
        self.assertEqual(sorted(os.listdir(folder)), ["a.txt", "b.txt", "c.txt"])
        self.assertEqual([stored(os.path.join(folder, n)) for n in ["a.txt", "b.txt", "c.txt"]], ["", "", ""])


class AttributesByKeys(AccessTest):
    def test_three_files_one_hidden(self):
        folder = self.home.path("home", "three")
        files(folder, ["a.txt", "b.txt", "c.txt"])
        hide(os.path.join(folder, "b.txt"))
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        # Hidden items shown, so that the hidden one is listed and selected too.
        self.assertEqual(self.send("run", "hidden").returncode, 0)
        self.node(self.pyatspi.ROLE_LABEL, "b.txt", timeout=30.0)
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.x.xdotool("key", "ctrl+a")
        until(lambda: len(self.send("selected").stdout.split()) == 3, 30, "the three files selected")
        self.x.xdotool("key", "alt+shift+Return")
        self.node(self.pyatspi.ROLE_DIALOG, "Attributes of 3 items")
        self.named(HINT)
        hidden = self.node(self.pyatspi.ROLE_CHECK_BOX, "H  Hidden")
        self.assertEqual(hidden.description, "mixed")
        self.assertFalse(hidden.getState().contains(self.pyatspi.STATE_CHECKED))
        jobs = sqlite(self.db, "SELECT count(*) FROM jobs")
        self.click(self.named("Apply"))
        self.x.xdotool("key", "alt+shift+Return")
        self.node(self.pyatspi.ROLE_DIALOG, "Attributes of 3 items")
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM jobs"), jobs, "Apply without a change starts no job")
        # Hidden filled (dash, empty, filled) and applied: all three hidden.
        box = self.node(self.pyatspi.ROLE_CHECK_BOX, "H  Hidden")
        self.click(box)
        self.click(self.node(self.pyatspi.ROLE_CHECK_BOX, "H  Hidden"))
        until(lambda: self.node(self.pyatspi.ROLE_CHECK_BOX, "H  Hidden").getState().contains(
            self.pyatspi.STATE_CHECKED), 20, "Hidden filled")
        self.click(self.named("Apply"))
        until(lambda: all(stored(os.path.join(folder, n)) == "0x2" for n in ["a.txt", "b.txt", "c.txt"]), 30,
              "the three files hidden")
        self.home.stop(proc)

    def test_undo_of_hidden_leaves_a_dot_name_as_it_was(self):
        folder = self.home.path("home", "dots")
        files(folder, [".env", "a.txt"])
        self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.assertEqual(self.send("run", "hidden").returncode, 0)
        self.node(self.pyatspi.ROLE_LABEL, ".env", timeout=30.0)
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.x.xdotool("key", "ctrl+a")
        until(lambda: len(self.send("selected").stdout.split()) == 2, 30, "the two files selected")
        self.x.xdotool("key", "alt+shift+Return")
        self.node(self.pyatspi.ROLE_DIALOG, "Attributes of 2 items")
        # The dot name hides .env already: Hidden is mixed, then filled (empty, filled).
        self.click(self.node(self.pyatspi.ROLE_CHECK_BOX, "H  Hidden"))
        self.click(self.node(self.pyatspi.ROLE_CHECK_BOX, "H  Hidden"))
        until(lambda: self.node(self.pyatspi.ROLE_CHECK_BOX, "H  Hidden").getState().contains(
            self.pyatspi.STATE_CHECKED), 20, "Hidden filled")
        self.click(self.named("Apply"))
        until(lambda: stored(os.path.join(folder, "a.txt")) == "0x2", 30, "a.txt hidden")
        # Its name hides .env: nothing is kept beside it.
        self.assertEqual(stored(os.path.join(folder, ".env")), "")
        until(lambda: sqlite(self.db, "SELECT count(*) FROM undo_entries WHERE state = 'done'") == "1", 30,
              "the change in the undo log")
        self.x.xdotool("key", "ctrl+z")
        until(lambda: stored(os.path.join(folder, "a.txt")) == "", 30, "a.txt shown again")
        self.assertEqual(stored(os.path.join(folder, ".env")), "")


if __name__ == "__main__":
    main_on_a_private_bus()
