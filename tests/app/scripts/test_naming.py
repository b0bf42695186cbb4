"""Naming in the real program: the demo scenes "rename-apply" (on private
copies of the files) and "new-folder" with --snapshot, and under a private X server the keys a user
presses: a name typed into the in-place editor and Enter, Ctrl+Z, then Ctrl+Shift+N
with a typed name and Enter; the batch rename dialog by keys and clicks,
read through AT-SPI on a private D-Bus session."""
import ctypes
import glob
import os
import stat
import subprocess
import threading
import time

from apptest import AccessTest, AppTest, colour_share, main_on_a_private_bus, sqlite, until
import uitest
from uitest import pixel


def files(folder, names):
    os.makedirs(folder, exist_ok=True)
    for n in names:
        with open(os.path.join(folder, n), "w") as f:
            f.write(n)


class NamingScenes(AppTest):
    def snapshot(self, *args):
        png = self.home.path("shot.png")
        done = self.home.run(*args, "--snapshot", png, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        return png

    def test_rename_apply_renames_copies_and_leaves_the_files(self):
        folder = self.home.path("home", "photos")
        names = ["a.jpg", "b.jpg", "c.jpg", "d.jpg", "keep.txt"]
        files(folder, names)
        png = self.snapshot(folder, "--demo", "rename-apply")
        self.assertEqual(sorted(os.listdir(folder)), names)
        # The dialog's card over the dimmed window.
        self.assertNotEqual(pixel(png, 20, 20), "F3F3F3")
        self.assertEqual(pixel(png, 680, 120), "FFFFFF")
        # The copies went with the program.
        self.assertEqual(os.listdir(self.home.path("tmp")), [])
        # While it runs, its private copies carry the new names.
        proc = self.home.start(folder, "--demo", "rename-apply")
        copy = until(lambda: glob.glob(self.home.path("tmp", "orvanel-preview-*", "demo-*", "photos")), 60,
                     "the copy of the folder")[0]
        until(lambda: sorted(os.listdir(copy)) == ["Photo 1.jpg", "Photo 2.jpg", "Photo 3.jpg", "Photo 4.jpg",
                                                   "keep.txt"], 60, "the copies renamed")
        self.assertEqual(sorted(os.listdir(folder)), names)
        self.home.stop(proc)

    def test_new_folder_previews_and_makes_nothing_yet(self):
        folder = self.home.path("home", "work")
        os.makedirs(folder)
        png = self.snapshot(folder, "--demo", "new-folder")
        self.assertEqual(os.listdir(folder), [])
        self.assertEqual(pixel(png, 680, 300), "FFFFFF")


class NamingKeys(AccessTest):
    """Typing in place and in the new-folder dialog in the real window; the
    fields with the keyboard read through AT-SPI."""

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def type(self, text):
        self.x.xdotool("type", "--delay", "40", text)

    def test_a_name_typed_in_place_and_a_folder_typed_in_the_dialog(self):
        folder = self.home.path("home", "docs")
        files(folder, ["report.txt"])
        proc = self.home.start_ready(folder, "--demo", "rename-inline", env=self.env)
        self.find_app()
        self.focus_main_window()
        # The editor holds "report.txt" with "report" selected: the typing replaces it.
        self.focused_text("report.txt", "the editor holding report.txt")
        self.type("typed")
        self.keys("Return")
        until(lambda: os.path.exists(os.path.join(folder, "typed.txt")), 30, "typed.txt renamed in place")
        self.assertFalse(os.path.exists(os.path.join(folder, "report.txt")))
        # Ctrl+Z takes the rename back, once the list shows the new name.
        self.node(self.pyatspi.ROLE_LABEL, "typed.txt", timeout=30.0)
        self.keys("ctrl+z")
        until(lambda: os.path.exists(os.path.join(folder, "report.txt")), 30, "report.txt back by Ctrl+Z")
        self.assertFalse(os.path.exists(os.path.join(folder, "typed.txt")))

        # Ctrl+Shift+N: the names box has the keyboard with the suggested name selected.
        self.node(self.pyatspi.ROLE_LABEL, "report.txt", timeout=30.0)
        self.keys("ctrl+shift+n")
        self.focused_text(what="the names box")
        self.keys("ctrl+a")
        self.type("made by keys")
        self.keys("Return")
        until(lambda: os.path.isdir(os.path.join(folder, "made by keys")), 30, "the folder made")
        # Made by a job: its file-log row.
        until(lambda: sqlite(self.db, "SELECT result FROM file_log WHERE path LIKE '%made by keys'") == "ok", 20,
              "the file-log row of the new folder")

        self.home.stop(proc)


class LabelsFollowRenames(AccessTest):
    """A label given from the item menu stays with its file through F2 in
    the real window: the renamed row keeps the green dot, the store holds it
    on the new path, and a file made later under the old name has none."""
    tools = ("sqlite3", "import", "convert")

    def green_share(self, name):
        row = self.extents(self.node(self.pyatspi.ROLE_LIST_ITEM, name, timeout=30.0))
        png = self.home.path("tmp", f"screen{time.monotonic_ns()}.png")
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)
        return colour_share(png, row.x, row.y, row.width, row.height, "107C10")

    def test_a_label_goes_with_its_file_through_f2(self):
        folder = self.home.path("home", "docs")
        files(folder, ["file2.bin", "other.txt"])
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.click(self.node(self.pyatspi.ROLE_LABEL, "file2.bin"), button=3)
        self.click(self.menu_row("Label…"))
        self.click(self.menu_row("Green"))
        until(lambda: sqlite(self.db, "SELECT count(*) FROM label_assignments WHERE path LIKE '%file2.bin'") == "1",
              20, "the label stored")
        until(lambda: self.green_share("file2.bin") > 0, 20, "the green dot on file2.bin")
        self.click(self.node(self.pyatspi.ROLE_LABEL, "file2.bin"))
        self.x.xdotool("key", "F2")
        self.focused_text("file2.bin", "the editor holding file2.bin")
        self.x.xdotool("type", "--delay", "40", "renamed")
        self.x.xdotool("key", "Return")
        until(lambda: os.path.exists(os.path.join(folder, "renamed.bin")), 30, "renamed in place")
        until(lambda: sqlite(self.db, "SELECT group_concat(path) FROM label_assignments").endswith("renamed.bin"),
              20, "the label on the new path")
        until(lambda: self.green_share("renamed.bin") > 0, 20, "the green dot on renamed.bin")
        files(folder, ["file2.bin"])
        self.node(self.pyatspi.ROLE_LIST_ITEM, "file2.bin", timeout=30.0)
        self.assertEqual(self.green_share("file2.bin"), 0)
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM label_assignments"), "1")
        self.home.stop(proc)


class NewFromTemplates(AccessTest):
    """File › New › a template in the real window: the companion tool's
    templates and the desktop's Templates folder each make a copy with the
    template's permission bits, and the list, read again, holds it in the
    in-place editor with its name."""

    def setUp(self):
        super().setUp()
        tool, settings = self.home.path("home", "pt"), self.home.path("home", "pt-settings")
        os.makedirs(tool)
        open(os.path.join(tool, "PowerToys.exe"), "w").close()
        files(os.path.join(settings, "NewPlus", "Templates"), ["01. Report.docx"])
        with open(os.path.join(settings, "settings.json"), "w") as f:
            f.write('{"enabled": {"NewPlus": true}}')
        files(self.home.path("home", "Templates"), ["Letter.odt"])
        # The templates' permission bits, which a new item keeps.
        os.chmod(os.path.join(settings, "NewPlus", "Templates", "01. Report.docx"), 0o750)
        os.chmod(self.home.path("home", "Templates", "Letter.odt"), 0o755)
        self.env.update(ORVANEL_POWERTOYS_DIR=tool, ORVANEL_POWERTOYS_SETTINGS=settings)
        self.env.pop("ORVANEL_POWERTOYS", None)

    def menu_title(self, name):
        a = self.pyatspi
        bar = self.node(a.ROLE_MENU_BAR, "Menu bar")
        return uitest.find_accessible(bar, lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == name)

    def start_in_work(self):
        """The program on the folder work (holding notes.txt), once its list shows; the folder."""
        folder = self.home.path("home", "work")
        files(folder, ["notes.txt"])
        self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.node(self.pyatspi.ROLE_LIST_ITEM, "notes.txt", timeout=30.0)
        return folder

    def file_new(self):
        """Opens File › New by clicks."""
        self.click(self.menu_title("File"))
        self.click(self.menu_row("New"))

    def test_a_new_item_from_a_template_is_renamed_in_place(self):
        folder = self.start_in_work()
        for row, made, mode in (("Report", "Report.docx", 0o750), ("Letter", "Letter.odt", 0o755)):
            with self.subTest(row):
                self.file_new()
                self.click(self.menu_row(row))
                until(lambda: os.path.exists(os.path.join(folder, made)), 30, f"{made} made")
                self.assertEqual(stat.S_IMODE(os.stat(os.path.join(folder, made)).st_mode), mode, made)
                # The editor has the keyboard with the new name, also once the folder's watch
                # has seen the new item; a typed name renames it.
                self.focused_text(made, f"the editor holding {made}")
                time.sleep(1)
                self.focused_text(made, f"the editor still holding {made}", timeout=1)
                self.x.xdotool("key", "ctrl+a")
                self.x.xdotool("type", "--delay", "40", "typed " + made)
                self.x.xdotool("key", "Return")
                until(lambda: os.path.exists(os.path.join(folder, "typed " + made)), 30, "the new item renamed")
                self.node(self.pyatspi.ROLE_LIST_ITEM, "typed " + made, timeout=30.0)

    def test_a_template_put_into_templates_while_it_runs_is_in_file_new(self):
        folder = self.start_in_work()
        self.file_new()
        self.menu_row("Letter")
        # Escape goes back to the File menu, a second one closes it.
        self.x.xdotool("key", "Escape")
        until(lambda: self.menu_rows() is not None and not any(r is not None and r.name == "Letter"
                                                                 for r in self.menu_rows()), 20, "back to the File menu")
        self.x.xdotool("key", "Escape")
        until(lambda: self.menu_rows() is None, 20, "the menu closed")
        # Put there once the menu was read: the next File › New has it.
        files(self.home.path("home", "Templates"), ["Budget.ods"])
        self.file_new()
        self.click(self.menu_row("Budget"))
        until(lambda: os.path.exists(os.path.join(folder, "Budget.ods")), 30, "Budget.ods made")
        with open(os.path.join(folder, "Budget.ods")) as f:
            self.assertEqual(f.read(), "Budget.ods")


class BatchRenameByKeys(AccessTest):
    """Shift+F2 on four files in the real window, patterns typed, Apply and
    Undo pressed; then a new name typed and Enter at once renames by the text
    typed, not by a preview still being planned. Texts through AT-SPI."""

    def label(self, prefix):
        return self.matching(lambda n: (n.name or "").startswith(prefix), f"a text starting {prefix!r}")

    def footer_button(self, name):
        """A button of the dialog's footer (the notice above the dialog has an Undo too)."""
        footer = self.extents(self.named("Copy names")).y
        return self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == name
                             and abs(self.extents(n).y - footer) < 8, f"the footer's {name!r}")

    def apply_photo_numbers(self, count):
        """Shift+F2 on the `count` files selected, "*" and "Photo [#]" typed with
        the extensions left alone, then Apply."""
        self.x.xdotool("key", "shift+F2")
        self.node(self.pyatspi.ROLE_DIALOG, f"Rename {count} items")
        # The old-name field has the keyboard.
        self.focused_text(what="the old-name field")
        self.x.xdotool("type", "--delay", "40", "*")
        self.x.xdotool("key", "Tab")
        self.x.xdotool("type", "--delay", "40", "Photo [#]")
        self.click(self.named("Leave extensions alone"))
        self.label(f"{count} to rename")
        self.click(self.footer_button("Apply"))

    def test_apply_undo_and_enter_right_after_typing(self):
        folder = self.home.path("home", "pics")
        files(folder, ["a.jpg", "b.jpg", "c.jpg", "d.jpg"])
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.x.xdotool("key", "ctrl+a")
        until(lambda: len(self.send("selected").stdout.split()) == 4, 30, "the four files selected")
        self.apply_photo_numbers(4)
        self.label("Renamed 4 items")
        self.assertEqual(sorted(os.listdir(folder)), ["Photo 1.jpg", "Photo 2.jpg", "Photo 3.jpg", "Photo 4.jpg"])
        self.click(self.footer_button("Undo"))
        self.label("Undone")
        until(lambda: sorted(os.listdir(folder)) == ["a.jpg", "b.jpg", "c.jpg", "d.jpg"], 20, "the old names back")

        # The new name typed over and Enter straight after the last key.
        new_name = self.named("New name (* and ? put back what they matched)")
        self.click(new_name)
        self.focused(new_name, "the new-name field")
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "20", "Trip [#]")
        self.x.xdotool("key", "Return")
        until(lambda: sorted(os.listdir(folder)) == ["Trip 1.jpg", "Trip 2.jpg", "Trip 3.jpg", "Trip 4.jpg"], 20,
              "the typed names")
        self.home.stop(proc)


    def test_renamed_rows_show_in_their_sorted_places_still_selected(self):
        """Three of six files renamed by the dialog, so that their new names
        sort elsewhere: the list shows the new names in their sorted places
        (folders first), the old names gone, the renamed files selected; with
        nothing else changed meanwhile the folder is not read again (the rows
        take the renames); a file made afterwards still shows."""
        folder = self.home.path("home", "shots")
        files(folder, ["a.txt", "b.jpg", "c.jpg", "d.jpg", "m.txt", "y.txt"])
        os.makedirs(os.path.join(folder, "sub"))
        timing = self.home.path("timing.log")
        self.env["ORVANEL_TIMING"] = timing
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.node(self.pyatspi.ROLE_LIST_ITEM, "b.jpg", timeout=30.0)
        self.assertEqual(self.send("select", "*.jpg").returncode, 0)
        until(lambda: len(self.send("selected").stdout.splitlines()) == 3, 30, "the three pictures selected")
        lines = lambda: open(timing).read().splitlines() if os.path.exists(timing) else []  # noqa: E731
        reads = len(until(lines, 30, "the folder's first read"))
        self.x.xdotool("key", "shift+F2")
        self.node(self.pyatspi.ROLE_DIALOG, "Rename 3 items")
        self.focused_text(what="the old-name field")
        self.x.xdotool("type", "--delay", "40", "*")
        self.x.xdotool("key", "Tab")
        self.x.xdotool("type", "--delay", "40", "x[#]")
        self.click(self.named("Leave extensions alone"))
        self.label("3 to rename")
        self.click(self.footer_button("Apply"))
        self.label("Renamed 3 items")
        self.assertEqual(sorted(os.listdir(folder)),
                         ["a.txt", "m.txt", "sub", "x1.jpg", "x2.jpg", "x3.jpg", "y.txt"])
        self.node(self.pyatspi.ROLE_LIST_ITEM, "x3.jpg", timeout=30.0)
        win = lambda *names: [os.path.join(folder, n) for n in names]  # noqa: E731
        until(lambda: self.send("selected").stdout.splitlines() == win("x1.jpg", "x2.jpg", "x3.jpg"), 30,
              "the renamed files selected")
        for old in ("b.jpg", "c.jpg", "d.jpg"):
            self.assertIsNone(uitest.find_accessible(self.app, lambda n: n.name == old), f"{old} still shown")
        self.assertEqual(len(lines()), reads, "the folder read again for the job's own renames")
        # Every row in its sorted place.
        self.assertEqual(self.send("select", "*").returncode, 0)
        until(lambda: self.send("selected").stdout.splitlines() ==
              win("sub", "a.txt", "m.txt", "x1.jpg", "x2.jpg", "x3.jpg", "y.txt"), 30, "every row in sorted order")
        # The watch is back: a file made now shows by itself.
        files(folder, ["n.txt"])
        self.node(self.pyatspi.ROLE_LIST_ITEM, "n.txt", timeout=30.0)
        self.home.stop(proc)

    def test_changes_by_others_during_a_long_rename_show_after_it(self):
        """While the dialog's rename job goes on (each rename slowed), another
        program adds a file and a folder to the folder: once the job ends the
        file list and the folder tree show both, and what changes later still
        shows without a refresh."""
        root = self.home.path("home", "trips")
        folder = os.path.join(root, "album")
        files(folder, [f"p{i:02}.jpg" for i in range(30)])
        os.makedirs(os.path.join(folder, "inner"))
        self.env["ORVANEL_FAULT_DELAY"] = "rename 150 C:" + folder.replace("/", "\\")
        # Shown from a folder below first, so that the tree's row of the album is open (and watched).
        proc = self.home.start_ready(os.path.join(folder, "inner"), env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.send("path").stdout.strip().endswith("/inner"), 30, "the folder below shown")
        self.assertEqual(self.send("go", self.send("path").stdout.strip()[: -len("\\inner")]).returncode, 0)
        self.node(self.pyatspi.ROLE_LIST_ITEM, "p00.jpg", timeout=30.0)
        self.assertEqual(self.send("select", "*.jpg").returncode, 0)
        until(lambda: len(self.send("selected").stdout.splitlines()) == 30, 30, "the 30 files selected")
        self.apply_photo_numbers(30)
        renamed = lambda: sum(n.startswith("Photo ") for n in os.listdir(folder))  # noqa: E731
        until(lambda: renamed() >= 3, 30, "the job renaming")
        files(folder, ["made outside.txt"])
        os.makedirs(os.path.join(folder, "folder outside"))
        # The folder's watches rest while the job renames: the changes show once it has ended.
        time.sleep(1)
        self.assertLess(renamed(), 30, "the job ended before the other program's changes were looked for")
        for name in ("made outside.txt", "folder outside"):
            self.assertIsNone(uitest.find_accessible(self.app, lambda n: n.name == name), f"{name} shown during the job")
        self.label("Renamed 30 items")
        self.node(self.pyatspi.ROLE_LIST_ITEM, "made outside.txt", timeout=30.0)
        self.node(self.pyatspi.ROLE_LIST_ITEM, "Photo 1.jpg", timeout=30.0)
        tree = self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_TREE and n.name == "Folders", "folder tree")
        tree_items = (self.pyatspi.ROLE_TREE_ITEM, self.pyatspi.ROLE_TABLE_CELL)
        tree_row = lambda name: uitest.wait_accessible(  # noqa: E731
            tree, lambda n: n.getRole() in tree_items and n.name == name, 30.0)
        self.assertIsNotNone(tree_row("folder outside"), "the folder made during the job in the tree")
        # The watches are back: later changes show by themselves.
        files(folder, ["made later.txt"])
        os.makedirs(os.path.join(folder, "folder later"))
        self.node(self.pyatspi.ROLE_LIST_ITEM, "made later.txt", timeout=30.0)
        self.assertIsNotNone(tree_row("folder later"), "a folder made after the job in the tree")
        self.home.stop(proc)


class ScreenPixel:
    """One pixel of the X server's screen read again and again (XGetImage on the
    root window): what the window shows there, frame after frame."""

    def __init__(self, display, x, y):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XGetSubImage.restype = ctypes.c_void_p
        self.x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                          ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        self.root = self.x11.XDefaultRootWindow(self.display)
        self.at = (x, y)
        # One image of one pixel, read into again each time (ZPixmap).
        self.image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)

    def read(self):
        self.x11.XGetSubImage(self.display, self.root, self.at[0], self.at[1], 1, 1, 0xFFFFFFFF, 2, self.image, 0, 0)
        return f"{self.x11.XGetPixel(self.image, 0, 0) & 0xFFFFFF:06x}"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        # Before the X server goes: a client left connected to it then ends the process.
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None


class RenamedRowsStaySelected(AccessTest):
    """Selected files renamed by the dialog's Rename (Return in the new-name
    field, which closes it): the renamed rows show in the selection colour
    from the frame the dialog closes in on, frame after frame, while their
    new names come and after (no frame unselected, none fading back), both
    where the rows take the new names in place (the folder not read again)
    and where a new extension has the folder read again. A pixel of a renamed
    row is read from the screen all the while."""

    def readings_through_rename(self, screen, pattern, third):
        """Every reading of the row from the press of Return in the dialog
        (the pattern typed) until well after the new names show selected."""
        self.x.xdotool("key", "shift+F2")
        self.node(self.pyatspi.ROLE_DIALOG, "Rename 40 items")
        self.focused_text(what="the old-name field")
        self.x.xdotool("type", "--delay", "40", "*")
        self.x.xdotool("key", "Tab")
        # Over the last rename's pattern, which the field keeps.
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "40", pattern)
        self.matching(lambda n: (n.name or "").startswith("40 to rename"), "the preview of 40")
        seen, stop = [], threading.Event()

        def sample():
            while not stop.is_set():
                seen.append(screen.read())
        sampler = threading.Thread(target=sample, daemon=True)
        sampler.start()
        try:
            self.x.xdotool("key", "Return")
            self.node(self.pyatspi.ROLE_LIST_ITEM, third, timeout=30.0)
            until(lambda: len(self.send("selected").stdout.splitlines()) == 40 and
                  all("Photo " in p for p in self.send("selected").stdout.splitlines()), 30,
                  "the renamed files selected")
            # As many readings again after the new names showed (a count, not a time).
            shown = len(seen)
            until(lambda: len(seen) >= 2 * shown + 200, 60, "more readings of the row")
        finally:
            stop.set()
            sampler.join()
        return seen

    def test_no_frame_shows_the_renamed_rows_otherwise(self):
        # (what, pattern, a renamed name, whether the folder is read again for it)
        cases = [("the same extension", "Photo [#].jpg", "Photo 3.jpg", False),
                 ("a new extension", "Photo [#].png", "Photo 3.png", True)]
        folders = {what: self.home.path("home", f"pics {i}") for i, (what, _, _, _) in enumerate(cases)}
        for folder in folders.values():
            files(folder, [f"IMG_{i:03}.jpg" for i in range(1, 41)])
        timing = self.home.path("timing.log")
        self.env["ORVANEL_TIMING"] = timing
        reads = lambda: len(open(timing).read().splitlines()) if os.path.exists(timing) else 0  # noqa: E731
        proc = self.home.start_ready(folders[cases[0][0]], env=self.env)
        self.find_app()
        window = self.focus_main_window()
        for what, pattern, third, read_again in cases:
            with self.subTest(what):
                folder = folders[what]
                if self.send("path").stdout.strip() != "C:" + folder.replace("/", "\\"):
                    self.assertEqual(self.send("go", "C:" + folder.replace("/", "\\")).returncode, 0)
                row = self.node(self.pyatspi.ROLE_LIST_ITEM, "IMG_003.jpg", timeout=30.0)
                self.x.xdotool("windowfocus", "--sync", window)
                self.click(row)
                # The pointer away from the rows: no hover look.
                self.x.xdotool("mousemove", "--sync", "5", "5")
                self.x.xdotool("key", "ctrl+a")
                until(lambda: len(self.send("selected").stdout.splitlines()) == 40, 30, "the 40 files selected")
                # A row other than the one clicked (no focus ring, no hover), at its right end.
                box = self.extents(self.node(self.pyatspi.ROLE_LIST_ITEM, "IMG_006.jpg"))
                before = reads()
                with ScreenPixel(self.x.display, box.x + box.width - 12, box.y + box.height // 2) as screen:
                    seen = self.readings_through_rename(screen, pattern, third)
                if not read_again:
                    # The rows took the job's renames in place, as Apply's do.
                    self.assertEqual(reads(), before, "the folder read again for the job's own renames")
                # The row as it stays, selected; from the first reading of that on, nothing else.
                final = seen[-1]
                self.assertNotEqual(final, "ffffff", "the renamed row not drawn selected")
                after = seen[seen.index(final):]
                others = {c: after.count(c) for c in set(after) - {final}}
                self.assertEqual(others, {}, f"readings of the renamed row in other colours than {final} after it "
                                             f"(of {len(after)})")
        self.home.stop(proc)


class RenameByClicks(AccessTest):
    """A slow second click on the selected item starts its in-place editor;
    F2 on the folder tree's current row renames that folder on the disk and
    in the tree."""

    def editor(self, text):
        """The focused text field holding that text: an in-place editor that opened."""
        a = self.pyatspi

        def focused_editor(n):
            if n.getRole() != a.ROLE_TEXT or not n.getState().contains(a.STATE_FOCUSED):
                return False
            t = n.queryText()
            return t.getText(0, t.characterCount) == text
        return self.matching(focused_editor, f"an editor holding {text!r}", timeout=30.0)

    def tree_row(self, name):
        """The folder tree's row of that name (a crumb or a tab may have the same name)."""
        a = self.pyatspi
        tree = self.matching(lambda n: n.getRole() == a.ROLE_TREE and n.name == "Folders", "folder tree")
        items = (a.ROLE_TREE_ITEM, a.ROLE_TABLE_CELL)  # as the bridge names them
        row = uitest.wait_accessible(tree, lambda n: n.getRole() in items and n.name == name, 20.0)
        self.assertIsNotNone(row, f"no tree row {name!r}")
        return row

    def test_slow_second_click_and_the_tree(self):
        root = self.home.path("home", "docs")
        folder = os.path.join(root, "inner")
        files(folder, ["slow.txt"])
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        item = self.node(self.pyatspi.ROLE_LABEL, "slow.txt")
        self.click(item)
        time.sleep(1.2)  # at least longer than a double click
        self.click(item)
        # The editor comes 650 ms after the click.
        self.editor("slow.txt")
        self.x.xdotool("type", "--delay", "40", "slowly")
        self.x.xdotool("key", "Return")
        until(lambda: os.listdir(folder) == ["slowly.txt"], 30, "slow.txt renamed by a slow second click")
        # The rename's notice comes above the window's body once the job has
        # ended, which may be after the disk shows the name, and goes 8 s
        # later: each time the tree moves down or up by more than a row. Its
        # row is clicked once the notice has come and gone, not where it was.
        notice = "Renamed 1 item. Ctrl+Z undoes it."
        self.named(notice, timeout=30.0)
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == notice) is None, 30,
              "the rename's notice gone")

        # The tree's row of the folder shown: F2 there, a new name, Enter.
        row = self.tree_row("inner")
        self.click(row)
        until(lambda: row.getState().contains(self.pyatspi.STATE_SELECTED), 30, "the tree's row of inner chosen")
        self.x.xdotool("key", "F2")
        self.editor("inner")
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "40", "outer")
        self.x.xdotool("key", "Return")
        until(lambda: os.listdir(root) == ["outer"], 30, "the folder renamed from the tree")
        self.named("outer")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
