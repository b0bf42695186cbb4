"""Opening files, the properties card and the Recycle Bin's verbs in the real
program under a private X server, as a user meets them: Enter on a text file
whose default application runs in a terminal, with no terminal installed,
says why and offers "Open with…", whose "Choose another app…" lists the
installed applications with a search field and can make the choice the
default; a double click on an item already selected opens it and never
renames it; Properties shows the program's own card (a folder's size
counted); the bin's items go back where they were deleted from (asking when
the place is taken), are deleted for good, the bin is emptied, and an item
cut there is pasted elsewhere; Enter opens a zip, tar.gz or 7z as a folder
as a double click does; a folder's size is measured again on F5 and on a
change the watch sees; what goes to the trash of a tmpfs in the program's
own mount namespace is listed, restored and undone. Nodes are found through
AT-SPI on a private D-Bus session; snapshots are kept with ORV_KEEP_PNG."""
import json
import os
import shlex
import shutil
import subprocess
import time
import urllib.parse

from apptest import AccessTest, cell_of, in_private_mounts, main_on_a_private_bus, uitest, until

BIN = "::{645FF040-5081-101B-9F08-00AA002F954E}"


class Sandbox(AccessTest):
    """A work folder, a stand-in viewer that records its starts, desktop files and
    the user's mimeapps.list, and a program search path without a terminal."""
    tools = ("import",)

    def setUp(self):
        super().setUp()
        h = self.home
        self.work = h.path("home", "work")
        os.makedirs(os.path.join(self.work, "docs", "inner"))
        self.write(os.path.join(self.work, "a.txt"), "hello")
        self.write(os.path.join(self.work, "docs", "one.txt"), "x" * 1000)
        self.write(os.path.join(self.work, "docs", "inner", "two.txt"), "y" * 24)
        self.record = h.path("tmp", "started.txt")
        os.makedirs(h.path("bin"))
        viewer = h.path("bin", "walk-viewer")
        self.write(viewer, f'#!/bin/sh\necho "walk-viewer $*" >> "{self.record}"\n')
        os.chmod(viewer, 0o755)
        apps = h.path("share", "applications")
        os.makedirs(apps)
        self.write(os.path.join(apps, "term-editor.desktop"),
                   f"[Desktop Entry]\nType=Application\nName=Term editor\nExec={viewer} term %F\nTerminal=true\n"
                   "MimeType=text/plain;\n")
        self.write(os.path.join(apps, "walk-viewer.desktop"),
                   f"[Desktop Entry]\nType=Application\nName=Walk viewer\nExec={viewer} %F\n")
        self.config = h.path("config")
        os.makedirs(self.config)
        self.write(os.path.join(self.config, "mimeapps.list"),
                   "[Default Applications]\ntext/plain=term-editor.desktop;\n")
        # No terminal on the search path: only the stand-in program and the shell's tools; the desktop's
        # applications are the test's own.
        tools = h.path("tools")
        os.makedirs(tools)
        for name in ("sh", "python3"):
            found = shutil.which(name, path="/usr/bin:/bin")
            if found:
                os.symlink(found, os.path.join(tools, name))
        self.env.update(XDG_CONFIG_HOME=self.config, XDG_DATA_DIRS=h.path("share") + ":" + h.stand_ins.system,
                        PATH=h.path("bin") + ":" + tools, XDG_CURRENT_DESKTOP="X-Test")

    def write(self, path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def started(self):
        try:
            with open(self.record) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "80", k)

    def shown(self, name, prefix=False):
        def named(n):
            return (n.name or "").startswith(name) if prefix else n.name == name
        return uitest.find_accessible(
            self.app, lambda n: named(n) and n.getState().contains(self.pyatspi.STATE_SHOWING))

    def wait_shown(self, name, prefix=False, timeout=30):
        return until(lambda: self.shown(name, prefix), timeout, repr(name))

    def item(self, name):
        """The list's row of an item (a list item or cell of that name)."""
        roles = (self.pyatspi.ROLE_LIST_ITEM, self.pyatspi.ROLE_TABLE_CELL, self.pyatspi.ROLE_TABLE_ROW)
        try:
            return until(lambda: uitest.find_accessible(
                self.app, lambda n: n.getRole() in roles and (n.name or "").startswith(name)
                and n.getState().contains(self.pyatspi.STATE_SHOWING)), 30, f"the row {name!r}")
        except AssertionError as e:
            # What the list holds tells a row never listed from one a reader wasn't told of.
            raise AssertionError(f"{e}; the list holds {self.list_texts()!r}{self.state()}") from None

    def list_texts(self):
        """The texts the file list and the status strip show (the names are drawn, not among them)."""
        lines = self.send("texts").stdout.splitlines()
        return "\n".join(line for line in lines if "/file_area/" in line or "/status_strip/" in line)[:3000]

    def state(self):
        """What else a failed wait should tell (a class's own folders)."""
        return ""

    def snapshot(self, name):
        png = self.home.path("tmp", name)
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)
        keep = os.environ.get("ORV_KEEP_PNG")
        if keep:
            shutil.copy(png, os.path.join(keep, name))

    def start(self, folder):
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.x.xdotool("mousemove", "700", "450")
        self.focus_main_window()
        return proc



class Opening(Sandbox):
    def test_a_failed_open_says_why_and_offers_another_app(self):
        proc = self.start(self.work)
        until(lambda: self.send("select", "a.txt").stdout.strip() == "1 item selected", 20, "a.txt selected")
        self.focus_main_window()
        self.key("Return")
        title = "Couldn't open \u201ca.txt\u201d: It runs in a terminal, and no terminal program is installed."
        self.wait_shown(title)
        self.assertEqual(self.started(), [], "nothing started")
        self.snapshot("open_failed.png")
        self.click(self.wait_shown("Open with\u2026"))
        self.click(self.menu_row("Choose another app\u2026"))
        search = self.wait_shown("Search the apps")
        self.click(search)
        self.x.xdotool("type", "--delay", "60", "walk")
        until(lambda: self.shown("Walk viewer") and not self.shown("Term editor"), 20, "the search narrowed")
        self.click(self.wait_shown("Always use this app for ", prefix=True))
        self.snapshot("choose_app.png")
        self.click(self.wait_shown("Open"))
        until(lambda: any(line.startswith("walk-viewer ") and line.endswith("a.txt") for line in self.started()),
              20, "the viewer started on a.txt")
        with open(os.path.join(self.config, "mimeapps.list")) as f:
            self.assertIn("text/plain=walk-viewer.desktop;", f.read())
        # The new default opens it on Enter.
        before = len(self.started())
        self.click(self.item("a.txt"))
        until(lambda: self.send("select", "a.txt").stdout.strip() == "1 item selected", 20, "a.txt again")
        self.key("Return")
        until(lambda: len(self.started()) > before, 20, "opened with the new default")
        self.home.stop(proc)

    def test_enter_opens_an_archive_as_a_double_click_does(self):
        docs = os.path.join(self.work, "docs")
        for make in (["zip", "-qr", "../sample.zip", "one.txt", "inner"], ["bsdtar", "-czf", "../sample.tar.gz", "one.txt"],
                     ["7zz", "a", "-bso0", "-bsp0", "../sample.7z", "one.txt"]):
            subprocess.run(make, cwd=docs, check=True)
        proc = self.start(self.work)
        work = self.work
        for name in ("sample.zip", "sample.tar.gz", "sample.7z"):
            until(lambda: self.send("select", name).stdout.strip() == "1 item selected", 20, f"{name} selected")
            self.focus_main_window()
            self.key("Return")
            until(lambda: self.send("path").stdout.strip() == os.path.join(self.work, name), 20, f"{name} opened as a folder")
            self.item("one.txt")
            self.key("alt+Left")
            until(lambda: self.send("path").stdout.strip() == work, 20, "back in work")
        self.assertIsNone(self.shown("Couldn't open", prefix=True))
        self.assertEqual(self.started(), [], "nothing started")
        self.home.stop(proc)

    def test_a_double_click_on_a_selected_item_opens_it(self):
        self.write(os.path.join(self.config, "mimeapps.list"), "[Default Applications]\ntext/plain=walk-viewer.desktop;\n")
        with open(os.path.join(self.home.path("share", "applications", "walk-viewer.desktop")), "a") as f:
            f.write("MimeType=text/plain;\n")
        proc = self.start(self.work)
        row = self.item("a.txt")
        self.click(row)
        until(lambda: self.send("select", "?").returncode == 0, 5, "the pipe")
        time.sleep(1.0)  # well past a double click's time: the item is the only one selected
        self.click(row, count=2)
        until(lambda: len(self.started()) == 1, 20, "a.txt opened by the double click")
        time.sleep(1.5)  # past the rename timer: no editor opened
        self.assertIsNone(self.shown("New name"), "a double click is never a rename")
        # A second, slow click on the only selected item is still the rename.
        time.sleep(1.0)
        self.click(row)
        self.wait_shown("New name", timeout=20)
        self.key("Escape")
        self.assertEqual(len(self.started()), 1)
        self.assertTrue(os.path.exists(os.path.join(self.work, "a.txt")))
        self.home.stop(proc)

    def test_properties_show_the_programs_own_card(self):
        proc = self.start(self.work)
        self.click(self.item("docs"), button=3)
        self.click(self.menu_row("Properties"))
        self.wait_shown("Properties of \u201cdocs\u201d")
        self.wait_shown("Kind: Folder")
        self.wait_shown("Size: 1.0 KB (1,024 bytes), in 2 files")
        self.wait_shown("Permissions: ", prefix=True)
        self.assertIsNone(self.shown("Properties aren't available"))
        self.snapshot("properties_folder.png")
        self.key("Escape")
        until(lambda: not self.shown("Kind: Folder"), 20, "the card closed")
        until(lambda: self.send("select", "*.txt").stdout.strip() == "1 item selected", 20, "a.txt")
        until(lambda: self.send("select", "*").stdout.strip() == "2 items selected", 20, "both")
        self.focus_main_window()
        self.key("alt+Return")
        self.wait_shown("Properties of 2 items")
        self.wait_shown("Items: 2 (1 file, 1 folder)")
        self.wait_shown("Total size: 1.0 KB (1,029 bytes), in 3 files")
        self.snapshot("properties_several.png")
        self.home.stop(proc)


class FolderSizes(Sandbox):
    def size_of(self, name):
        """The size the list's row of a folder tells (its description holds each column's cell)."""
        return cell_of(self.item(name).description, "Size")

    def test_a_folder_is_measured_again_on_every_read(self):
        os.makedirs(os.path.join(self.work, "grows"))
        proc = self.start(self.work)
        until(lambda: self.size_of("grows") == "0 KB", 30, "the empty folder measured")
        self.write(os.path.join(self.work, "grows", "new.bin"), "g" * 20 * 1024)
        self.key("F5")
        until(lambda: self.size_of("grows") == "20 KB", 30, "measured again after F5")
        # A change the folder watch sees reads the folder again, and measures again.
        self.write(os.path.join(self.work, "grows", "more.bin"), "m" * 10 * 1024)
        self.write(os.path.join(self.work, "seen.txt"), "a change in the folder shown")
        until(lambda: self.size_of("grows") == "30 KB", 30, "measured again after a change")
        self.assertEqual(self.size_of("docs"), "1 KB")
        self.home.stop(proc)


class RecycleBin(Sandbox):
    def hiding_other_trash(self):
        """A script for in_private_mounts that puts an empty folder over the trash folders at the top of
        the machine's volumes as the program sees them: its bin is the test's own, with none of the
        items that other programs (tests running beside it) put there, nor theirs deleted by its verbs."""
        mount = shutil.which("mount")
        uid = os.geteuid()
        return (f'while read -r dev top rest; do for t in "$top/.Trash-{uid}" "$top/.Trash"; do '
                f'if [ -d "$t" ] && [ ! -L "$t" ]; then {mount} -t tmpfs -o mode=0700 none "$t"; fi; '
                f'done; done < /proc/self/mounts; ')

    def state(self):
        trash = self.home.path("data", "Trash")
        held = {}
        for folder in (os.path.join(trash, "files"), os.path.join(trash, "info"), self.work,
                       os.path.join(self.work, "docs")):
            try:
                held[os.path.relpath(folder, self.home.root)] = sorted(os.listdir(folder))
            except OSError as e:
                held[folder] = str(e)
        return f"; the folders hold {held}"

    def trash(self, name, text, former):
        """An item in the home trash as every desktop tool leaves it."""
        trash = self.home.path("data", "Trash")
        self.write(os.path.join(trash, "files", name), text)
        self.write(os.path.join(trash, "info", name + ".trashinfo"),
                   f"[Trash Info]\nPath={urllib.parse.quote(former)}\nDeletionDate=2026-01-02T03:04:05\n")
        return os.path.join(trash, "info", name + ".trashinfo")

    def open_bin(self):
        self.assertEqual(self.send("go", BIN).returncode, 0)
        until(lambda: self.send("path").stdout.strip() == BIN, 20, "the Recycle Bin")

    def rows(self):
        """The bin's items whose rows the list shows, in name order."""
        a = self.pyatspi
        roles = (a.ROLE_LIST_ITEM, a.ROLE_TABLE_CELL, a.ROLE_TABLE_ROW)
        shown = [n.name or "" for n in self.all_matching(
            lambda n: n.getRole() in roles and n.getState().contains(a.STATE_SHOWING))]
        return sorted(name for name in self.names if any(s.startswith(name) for s in shown))

    def shows(self, *names):
        """Waits for the list to show the rows of these items and of no other: the bin read again after
        an item left it, so that a row found next stays where it is found until it is clicked."""
        try:
            until(lambda: self.rows() == sorted(names), 30, f"the bin showing {sorted(names)}")
        except AssertionError as e:
            raise AssertionError(f"{e}: it shows {self.rows()}; the list holds {self.list_texts()!r}{self.state()}") from None

    def item_menu(self, name, row):
        self.click(self.item(name), button=3)
        self.click(self.menu_row(row))

    def test_restore_delete_for_good_empty_and_cut(self):
        back = os.path.join(self.work, "back.txt")
        taken = os.path.join(self.work, "a.txt")
        gone_folder = os.path.join(self.work, "gone", "deep.txt")
        self.names = ("back.txt", "a.txt", "deep.txt", "doomed.txt", "cut.txt", "last.txt")
        records = {n: self.trash(n, n, p) for n, p in (("back.txt", back), ("a.txt", taken),
                                                           ("deep.txt", gone_folder), ("doomed.txt", os.path.join(self.work, "doomed.txt")),
                                                           ("cut.txt", os.path.join(self.work, "cut.txt")),
                                                           ("last.txt", os.path.join(self.work, "last.txt")))}
        # Another volume whose trash holds a hundred items of another program (as tests beside this one
        # leave in the trash at the top of the machine's temporary folder): its rows would come between
        # the test's own and put the last of them out of sight.
        other = shlex.quote(self.home.path("home", "other"))
        os.makedirs(self.home.path("home", "other"))
        trash = f"{other}/.Trash-{os.geteuid()}"
        wrap = in_private_mounts(
            f"{shutil.which('mount')} -t tmpfs none {other}; {shutil.which('mkdir')} -p -m 0700 {trash}/files {trash}/info; "
            f"i=100; while [ $i -lt 200 ]; do printf x > {trash}/files/f$i; "
            f"printf '[Trash Info]\\nPath=/elsewhere/f%s\\n' $i > {trash}/info/f$i.trashinfo; i=$((i+1)); done; "
            + self.hiding_other_trash() + 'exec "$@"')
        self.home.wrap = [shutil.which(wrap[0])] + wrap[1:]
        proc = self.start(self.work)
        self.open_bin()
        self.shows(*self.names)

        # Restore: back where it was deleted from, its record gone; its folder made again.
        self.item_menu("back.txt", "Restore")
        until(lambda: os.path.exists(back), 20, "back.txt restored")
        self.assertFalse(os.path.exists(records["back.txt"]))
        self.shows("a.txt", "cut.txt", "deep.txt", "doomed.txt", "last.txt")
        self.item_menu("deep.txt", "Restore")
        until(lambda: os.path.exists(gone_folder), 20, "deep.txt restored into its folder made again")
        self.shows("a.txt", "cut.txt", "doomed.txt", "last.txt")

        # A taken place asks; Restore keeps both.
        self.item_menu("a.txt", "Restore")
        self.wait_shown("The place is taken")
        self.snapshot("restore_taken.png")
        self.click(self.wait_shown("Restore"))
        until(lambda: os.path.exists(os.path.join(self.work, "a (2).txt")), 20, "kept both")
        with open(taken) as f:
            self.assertEqual(f.read(), "hello")
        self.shows("cut.txt", "doomed.txt", "last.txt")

        # Delete for good asks the permanent-delete question.
        self.item_menu("doomed.txt", "Delete for good")
        self.wait_shown("Permanently delete \u201cdoomed.txt\u201d?")
        self.click(self.wait_shown("Delete permanently"))
        until(lambda: not os.path.exists(records["doomed.txt"]), 30, "doomed.txt and its record gone")
        self.shows("cut.txt", "last.txt")

        # Cut in the bin, paste in a folder: moved out, record gone.
        self.item_menu("cut.txt", "Cut")
        self.assertEqual(self.send("go", os.path.join(self.work, "docs")).returncode, 0)
        until(lambda: self.send("path").stdout.strip().endswith("docs"), 20, "docs shown")
        self.click_at(900, 700, button=3)
        self.click(self.menu_row("Paste"))
        until(lambda: os.path.exists(os.path.join(self.work, "docs", "cut.txt")), 30, "cut.txt pasted")
        self.open_bin()
        until(lambda: not os.path.exists(records["cut.txt"]), 30, "cut.txt's record gone")
        self.shows("last.txt")

        # Empty the Recycle Bin asks, then everything goes.
        self.item("last.txt")
        self.click_at(900, 700, button=3)
        self.click(self.menu_row("Empty the Recycle Bin"))
        self.wait_shown("Permanently delete \u201clast.txt\u201d?")
        self.snapshot("empty_bin.png")
        self.click(self.wait_shown("Delete permanently"))
        until(lambda: not os.listdir(self.home.path("data", "Trash", "files")), 30, "the bin emptied")
        until(lambda: not os.listdir(self.home.path("data", "Trash", "info")), 30, "its records gone")
        self.home.stop(proc)


    def test_the_trash_of_another_volume_is_listed_restored_and_undone(self):
        # A tmpfs in the program's own mount namespace: a volume with no block device under it.
        vol = self.home.path("home", "vol")
        os.makedirs(vol)
        q = shlex.quote(vol)
        # The programs by their full paths: the sandbox's search path has no others.
        wrap = in_private_mounts(self.hiding_other_trash() + f"{shutil.which('mount')} -t tmpfs none {q}; "
                                 f'for n in a b c; do printf $n > {q}/$n.txt; done; exec "$@"')
        self.home.wrap = [shutil.which(wrap[0])] + wrap[1:]
        proc = self.start(vol)
        # Its files as the program sees them, through its own root.
        seen = lambda *p: os.path.exists(f"/proc/{proc.pid}/root" + os.path.join(vol, *p))
        trash = os.path.join(".Trash-" + str(os.geteuid()), "files")
        until(lambda: self.send("path").stdout.strip() == vol, 30, "the volume shown")

        def delete(name):
            until(lambda: self.send("select", name).stdout.strip() == "1 item selected", 20, f"{name} selected")
            self.focus_main_window()
            self.key("Delete")
            self.wait_shown(f"Move \u201c{name}\u201d to the Recycle Bin?")
            self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Delete"))
            until(lambda: not seen(name) and seen(trash, name), 30, f"{name} in the volume's trash")

        # Ctrl+Z finds it there and puts it back.
        delete("a.txt")
        self.key("ctrl+z")
        until(lambda: seen("a.txt") and not seen(trash, "a.txt"), 30, "a.txt back by Ctrl+Z")
        # The Recycle Bin lists it, and Restore puts it back.
        delete("b.txt")
        self.open_bin()
        self.item_menu("b.txt", "Restore")
        until(lambda: seen("b.txt") and not seen(trash, "b.txt"), 30, "b.txt restored from the bin")
        # An undo whose item left the trash meanwhile says so.
        self.assertEqual(self.send("go", vol).returncode, 0)
        delete("c.txt")
        os.remove(f"/proc/{proc.pid}/root" + os.path.join(vol, trash, "c.txt"))
        self.focus_main_window()
        self.key("ctrl+z")
        self.wait_shown("Restored 0 of 1; the rest are no longer in the Recycle Bin", prefix=True)
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
