"""Renames in the real window once the database can't be written (its disk,
ext4 on a file seen by the program only, turns read-only under the running
program): the "Run without undo?" card asks before the rename runs, and once
answered the rename ends as it does without the card. The in-place editor
(F2) ends on the renamed row, selected, and the list holds the keyboard; the
batch rename dialog's Apply shows what it renamed, and its Rename leaves the
renamed rows selected. Read through AT-SPI on a private D-Bus session."""
import os
import re
import shlex
import subprocess

from apptest import AccessTest, in_private_mounts, main_on_a_private_bus, need, until


def files(folder, names):
    os.makedirs(folder, exist_ok=True)
    for n in names:
        with open(os.path.join(folder, n), "w") as f:
            f.write(n)


class RenameWithoutUndo(AccessTest):
    tools = ("sqlite3",)

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def selected(self):
        return sorted(re.split(r"[\\/]", p)[-1] for p in self.send("selected").stdout.split("\n") if p)

    def select(self, pattern, names):
        self.assertEqual(self.send("select", pattern).returncode, 0)
        until(lambda: self.selected() == names, 20, f"{names} selected")

    def start_on_a_disk_that_turns_read_only(self, folder):
        """Starts the program on the folder with its database on a disk of
        its own, then turns that disk read-only, and runs an F2 rename of
        "first.txt" (to "x-first.txt") whose record the disk refuses: from
        then on the program knows, and a job that keeps a record asks first."""
        need("mkfs.ext4", "nsenter")
        disk = self.home.path("home", "db-disk")
        os.makedirs(disk)
        image = self.home.path("db-disk.img")
        with open(image, "wb") as f:
            f.truncate(8 << 20)
        subprocess.run(["mkfs.ext4", "-q", "-F", image], check=True, capture_output=True)
        self.db = os.path.join(disk, "orv.db")
        self.env["ORVANEL_DB"] = self.db
        self.home.wrap = in_private_mounts(
            f"mount -o loop,errors=remount-ro {shlex.quote(image)} {shlex.quote(disk)} || exit 1; exec \"$@\"")
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.send("path").stdout.strip().endswith("/" + os.path.basename(folder)), 30, "the folder shown")
        # In the program's mounts and under its root (a chroot's, where the tests run in one).
        subprocess.run(["nsenter", "-t", str(proc.pid), "-m", "-r", "mount", "-o", "remount,abort", disk], check=True)
        a = self.pyatspi
        self.rename_in_place("first.txt", "x-first")
        until(lambda: os.path.exists(os.path.join(folder, "x-first.txt"))
              or self.all_matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Run without undo"),
              60, "the rename or its question")
        if not os.path.exists(os.path.join(folder, "x-first.txt")):
            self.click(self.node(a.ROLE_PUSH_BUTTON, "Run without undo"))
        until(lambda: os.path.exists(os.path.join(folder, "x-first.txt")), 30, "first.txt renamed")
        return proc

    def rename_in_place(self, old, typed):
        self.select(old, [old])
        self.keys("F2")
        self.focused_text(old, f"the editor holding {old}")
        self.x.xdotool("type", "--delay", "40", typed)
        self.keys("Return")

    def run_without_undo(self):
        self.named("Run without undo?", timeout=30.0)
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Run without undo"))

    def test_an_in_place_rename_answered_run_without_undo_ends_on_the_renamed_row(self):
        docs = self.home.path("home", "Documents")
        files(docs, ["first.txt", "c.txt", "d.txt"])
        proc = self.start_on_a_disk_that_turns_read_only(docs)
        self.rename_in_place("c.txt", "third")
        self.run_without_undo()
        until(lambda: os.path.exists(os.path.join(docs, "third.txt")), 30, "c.txt renamed")
        until(lambda: self.selected() == ["third.txt"], 30, "the renamed row selected after the card")
        # The list holds the keyboard again: F2 opens the editor on the renamed row.
        self.keys("F2")
        self.focused_text("third.txt", "the editor holding third.txt")
        self.keys("Escape")
        self.home.stop(proc)

    def footer_button(self, name):
        """A button of the dialog's footer (the notice above the dialog has an Undo too)."""
        footer = self.extents(self.named("Copy names")).y
        return self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == name
                             and abs(self.extents(n).y - footer) < 8, f"the footer's {name!r}")

    def batch(self, count, new_name, button):
        """Shift+F2 on the files selected, "*" and the new name typed with the
        extensions left alone, then the footer's button."""
        self.keys("shift+F2")
        self.node(self.pyatspi.ROLE_DIALOG, f"Rename {count} items")
        self.focused_text(what="the old-name field")
        self.x.xdotool("type", "--delay", "40", "*")
        self.keys("Tab")
        self.x.xdotool("type", "--delay", "40", new_name)
        self.click(self.named("Leave extensions alone"))
        self.matching(lambda n: (n.name or "").startswith(f"{count} to rename"), f"{count} to rename")
        self.click(self.footer_button(button))

    def test_the_rename_dialog_answered_run_without_undo_ends_as_without_the_card(self):
        pics = self.home.path("home", "pics")
        files(pics, ["first.txt", "a.jpg", "b.jpg", "c.png", "d.png"])
        proc = self.start_on_a_disk_that_turns_read_only(pics)
        # Apply: the dialog stays and tells what it renamed.
        self.select("*.jpg", ["a.jpg", "b.jpg"])
        self.batch(2, "Photo [#]", "Apply")
        self.run_without_undo()
        until(lambda: sorted(os.listdir(pics)) == ["Photo 1.jpg", "Photo 2.jpg", "c.png", "d.png", "x-first.txt"],
              30, "the pictures renamed")
        # The dialog's own line: what it renamed, and its rows planned anew from the new names.
        self.matching(lambda n: (n.name or "").startswith("Renamed 2 items. 0 to rename"),
                      "the dialog's line telling what it renamed")
        self.keys("Escape")
        until(lambda: not self.all_matching(lambda n: n.getRole() == self.pyatspi.ROLE_DIALOG
                                            and (n.name or "").startswith("Rename ")), 30, "the dialog closed")
        # Rename: the dialog closes, and the list ends on the renamed rows, selected.
        self.select("*.png", ["c.png", "d.png"])
        self.batch(2, "Shot [#]", "Rename")
        self.run_without_undo()
        until(lambda: sorted(os.listdir(pics)) == ["Photo 1.jpg", "Photo 2.jpg", "Shot 1.png", "Shot 2.png",
                                                   "x-first.txt"], 30, "the others renamed")
        until(lambda: self.selected() == ["Shot 1.png", "Shot 2.png"], 30, "the renamed rows selected")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
