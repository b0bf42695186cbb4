"""Names as this file system takes them, in the real program under a private
X server, read through AT-SPI on a private D-Bus session and typed with
xdotool: F2 takes "what? a:b*c.txt" and the disk holds exactly that name;
a "/" is refused while typing; batch rename over an existing "trailing dot."
renames it, and New folder makes a folder named with : and *."""
import os

from apptest import AccessTest, main_on_a_private_bus, until
from test_naming import files


class HostNames(AccessTest):
    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def type(self, text):
        self.x.xdotool("type", "--delay", "40", text)

    def start(self, folder):
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        return proc

    def select(self, pattern, count):
        done = self.send("select", pattern)
        self.assertEqual(done.returncode, 0, done.stderr)
        until(lambda: len(self.send("selected").stdout.splitlines()) == count, 30, f"{count} selected")

    def test_f2_takes_what_this_file_system_holds(self):
        folder = self.home.path("home", "names")
        files(folder, ["report.txt"])
        proc = self.start(folder)
        self.select("report.txt", 1)
        self.keys("F2")
        self.focused_text("report.txt", "the editor holding report.txt")
        # A separator is told while typing and refused.
        self.keys("ctrl+a")
        self.type("a/b")
        self.matching(lambda n: n.name == "A name can't contain /", "the message about /")
        self.keys("ctrl+a")
        self.type("what? a:b*c.txt")
        self.keys("Return")
        until(lambda: os.listdir(folder) == ["what? a:b*c.txt"], 30, "the file renamed to the typed name")
        self.node(self.pyatspi.ROLE_LABEL, "what? a:b*c.txt", timeout=30.0)
        self.home.stop(proc)

    def test_batch_rename_and_new_folder_take_such_names(self):
        folder = self.home.path("home", "batch")
        files(folder, ["trailing dot.", "plain.txt"])
        proc = self.start(folder)
        self.select("*", 2)
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.keys("shift+F2")
        self.node(self.pyatspi.ROLE_DIALOG, "Rename 2 items")
        self.focused_text(what="the old-name field")
        self.type("*")
        self.keys("Tab")
        self.type("x: *")
        # Both rows can be renamed: no row's name is refused.
        self.matching(lambda n: (n.name or "").startswith("2 to rename"), "both rows to rename")
        self.keys("Return")
        until(lambda: sorted(os.listdir(folder)) == ["x: plain.txt", "x: trailing dot."], 30, "both renamed")
        # New folder with : and * in its name.
        self.node(self.pyatspi.ROLE_LABEL, "x: plain.txt", timeout=30.0)
        self.keys("ctrl+shift+n")
        self.focused_text(what="the names box")
        self.keys("ctrl+a")
        self.type("12:30 *notes")
        self.keys("Return")
        until(lambda: os.path.isdir(os.path.join(folder, "12:30 *notes")), 30, "the folder made")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
