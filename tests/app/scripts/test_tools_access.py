"""The tool band and the archive dialog in the real program under a private X
server, as a user meets them: Ctrl+Shift+S and Ctrl+F open Synchronize and
Find at their heights, a name typed into Find's name box and Enter open the
results as a tab, the duplicates command through the pipe, Escape closes the
band, the zip command on a selected file proposes its archive name, an
archive made keeps a script's permission bits and its links as links and
names a pipe it can't read, and the search box's results and the
duplicates tell where each item is, by the whole folder. What
assistive technology reads (names and roles) comes through AT-SPI on a
private D-Bus session and gives the points to click."""
import os
import stat
import zipfile

from apptest import AccessTest, main_on_a_private_bus, uitest, until


class ToolBandInTheProgram(AccessTest):
    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        os.makedirs(os.path.join(self.root, "sub"))
        for name in ("a.png", "sub/b.png", "report.txt", "notes.txt"):
            with open(os.path.join(self.root, name), "w") as f:
                f.write(name)

    def card(self, title, timeout=20.0):
        """The band's card: the group named after its tool (its tab button has the same name)."""
        return uitest.wait_accessible(
            self.app, lambda n: n.name == title and n.getRole() != self.pyatspi.ROLE_PUSH_BUTTON
            and n.getRole() != self.pyatspi.ROLE_TOGGLE_BUTTON and self.extents(n).height > 100, timeout)

    def text_box(self, name, timeout=20.0):
        return self.node(self.pyatspi.ROLE_TEXT, name, timeout=timeout)

    def test_band_heights_find_by_enter_escape_and_the_zip_dialog(self):
        proc = self.home.start_ready(self.root, env=self.env)
        self.find_app()
        self.focus_main_window()

        # Ctrl+Shift+S: Synchronize, the card 8 px short of the 360 px band.
        self.x.xdotool("key", "ctrl+shift+s")
        sync = self.card("Synchronize")
        self.assertIsNotNone(sync, "no Synchronize card")
        self.assertEqual(self.extents(sync).height, 352)
        # Ctrl+F: Find at 300 px.
        self.x.xdotool("key", "ctrl+f")
        find = self.card("Find")
        self.assertIsNotNone(find, "no Find card")
        self.assertEqual(self.extents(find).height, 292)

        # *.png and Enter in the name box search the shown folder; the results open as a tab.
        name = self.text_box("*.pdf, or part of a name")
        self.click(name)
        self.focused(name, "the name box")
        self.x.xdotool("type", "--delay", "40", "*.png")
        self.x.xdotool("key", "Return")
        until(lambda: self.send("path").stdout.strip() == "coll://Find results", 30, "the results tab")

        # The duplicates command: the band at 200 px; Escape in it closes it.
        self.assertEqual(self.send("run", "duplicates").returncode, 0)
        dupes = self.card("Duplicates")
        self.assertIsNotNone(dupes, "no Duplicates card")
        self.assertEqual(self.extents(dupes).height, 192)
        self.click(dupes)
        box = self.extents(dupes)
        self.matching(lambda n: n.getState().contains(self.pyatspi.STATE_FOCUSED) and self.inside(n, box),
                      "the band with the keyboard")
        self.x.xdotool("key", "Escape")
        until(lambda: self.card("Duplicates", timeout=0.5) is None, 20, "the band closed")

        # The zip command on report.txt proposes report.zip; Escape closes the dialog.
        self.x.xdotool("key", "ctrl+w")
        until(lambda: self.send("path").stdout.strip() != "coll://Find results", 20, "the folder tab again")
        self.assertEqual(self.send("select", "report.txt").returncode, 0)
        self.assertEqual(self.send("run", "zip").returncode, 0)
        box = self.text_box("Archive name")
        until(lambda: box.queryText().getText(0, -1) == "report.zip", 20, "report.zip proposed")
        self.x.xdotool("key", "Escape")
        until(lambda: uitest.find_accessible(
            self.app, lambda n: n.getRole() == self.pyatspi.ROLE_TEXT and n.name == "Archive name") is None,
            20, "the dialog closed")
        proc.terminate()
        proc.wait(30)


    def shown_rows(self, within):
        """The rows of the lists inside the box, as the texts they show (left to right), top to bottom."""
        a = self.pyatspi
        rows = []

        def walk(n, depth=0):
            if n is None or depth > 40:
                return
            if n.getRole() == a.ROLE_LIST_ITEM and n.getState().contains(a.STATE_SHOWING) and self.inside(n, within):
                labels = [c.name for c in (n.getChildAtIndex(i) for i in range(n.childCount))
                          if c is not None and c.getRole() == a.ROLE_LABEL and c.name]
                rows.append((self.extents(n).y, labels))
                return
            for i in range(n.childCount):
                walk(n.getChildAtIndex(i), depth + 1)
        walk(self.app)
        return [labels for _, labels in sorted(rows, key=lambda r: r[0])]

    def test_the_results_tell_where_each_item_is(self):
        os.makedirs(os.path.join(self.root, "twin", "deep"))
        for name in ("red.png", "twin/red.png", "twin/deep/red.png"):
            with open(os.path.join(self.root, name), "w") as f:
                f.write("same")
        work = self.root  # the pipe answers host paths
        proc = self.home.start_ready(self.root, env=self.env)
        self.find_app()
        self.focus_main_window()

        # The search box: every result has its whole location, in the searched folder or below it.
        self.click(self.named("Search this folder"))
        self.x.xdotool("type", "--delay", "40", "red")
        self.x.xdotool("key", "Return")
        until(lambda: self.send("path").stdout.strip() == "coll://Find results", 30, "the results tab")
        whole = self.extents(self.app.getChildAtIndex(0))
        # Each location whole, as this machine names it.
        want = {(self.root, "red.png"), (self.root + "/twin", "red.png"), (self.root + "/twin/deep", "red.png")}
        until(lambda: {(r[1], r[0]) for r in self.shown_rows(whole) if len(r) > 1 and r[0] == "red.png"} == want,
              30, "each result's location")

        # Duplicates in two displays: each copy's row shows where it is.
        self.x.xdotool("key", "ctrl+w")
        until(lambda: self.send("path").stdout.strip() == work, 20, "the folder tab again")
        self.assertEqual(self.send("run", "dual").returncode, 0)
        self.assertEqual(self.send("run", "duplicates").returncode, 0)
        card = self.card("Duplicates")
        self.assertIsNotNone(card, "no Duplicates card")
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "This folder", within=self.extents(card)))
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Find duplicates", within=self.extents(card)))
        until(lambda: self.send("path").stdout.strip() == "coll://Duplicates", 30, "the duplicates tab")
        want = {self.root, os.path.join(self.root, "twin"), os.path.join(self.root, "twin", "deep")}
        until(lambda: {r[1] for r in self.shown_rows(whole) if len(r) > 1 and r[0] == "red.png"} == want,
              30, "each copy's folder")
        self.home.stop(proc)


    def test_an_archive_keeps_permission_bits_and_links_and_names_what_it_cant_read(self):
        script = os.path.join(self.root, "run.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\necho hi\n")
        os.chmod(script, 0o750)
        os.symlink("nowhere", os.path.join(self.root, "gone"))
        os.symlink("sub", os.path.join(self.root, "to-sub"))
        os.mkfifo(os.path.join(self.root, "pipe"))
        proc = self.home.start_ready(self.root, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.send("select", "run.sh;gone;to-sub;pipe").stdout.strip() == "4 items selected", 20,
              "all four selected")
        self.assertEqual(self.send("run", "zip").returncode, 0)
        box = self.text_box("Archive name")
        self.click(box)
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "40", "pack.zip")
        until(lambda: box.queryText().getText(0, -1) == "pack.zip", 20, "the name typed")
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Create"))
        # The links are stored as links, the one to nothing too, the folder
        # one not walked; the pipe is named (as this machine names it) among what couldn't be read.
        prefix = "Made pack.zip with 3 files; 1 couldn't be read (" + os.path.join(self.root, "pipe") + ": "
        self.matching(lambda n: (n.name or "").startswith(prefix), repr(prefix), timeout=60)
        with zipfile.ZipFile(os.path.join(self.root, "pack.zip")) as z:
            self.assertEqual(sorted(i.filename for i in z.infolist()), ["gone", "run.sh", "to-sub"])
            self.assertEqual(stat.S_IMODE(z.getinfo("run.sh").external_attr >> 16), 0o750)
            for name, target in (("gone", b"nowhere"), ("to-sub", b"sub")):
                self.assertTrue(stat.S_ISLNK(z.getinfo(name).external_attr >> 16), name)
                self.assertEqual(z.read(name), target)
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
