"""The columns of a folder in the real program: the folder-format dialog's
Columns page (its two lists, check boxes and row buttons read and pressed
through AT-SPI, the search typed with xdotool), every change shown at once
in the list's header behind the dialog, Escape in the search giving the
columns back, "Save for this folder" storing them (sqlite3), and the
columns menu of a heading's right click with its categories; a picture's
Dimensions in the list, after F5, in the copied list and after a restart;
and Right and Left opening and closing a folder in place in the Details view."""
import os
import subprocess

from apptest import AccessTest, main_on_a_private_bus, sqlite, until
import uitest  # noqa: E402

LABELS = {"Name", "Date modified", "Date created", "Type", "Size", "Extension", "Attributes", "Date taken",
          "Camera model", "Dimensions", "Full path"}


class InTheWindow(AccessTest):
    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(os.path.join(self.folder, "sub"))
        for name in ("a.txt", "b.txt", "c.jpg"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write("x")

    def start(self, *args):
        proc = self.home.start_ready(*args, env=self.env)
        self.find_app()
        window = until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                                              capture_output=True, text=True, env=self.display_env()).stdout.split(),
                       30, "the main window")[0]
        self.x.xdotool("windowfocus", "--sync", window)
        return proc, window

    def row_texts(self, row):
        """The texts a menu row shows, its label first (the count of columns shown after it). The
        row is named by its label, which is not read a second time as a text of its own."""
        a = self.pyatspi
        texts = [row.name]

        def walk(node, depth=0):
            if node is None or depth > 6:
                return
            if node.getRole() == a.ROLE_LABEL and node.name:
                texts.append(node.name)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        for i in range(row.childCount):
            walk(row.getChildAtIndex(i))
        return texts

    def heading_cells(self):
        """The list's column headings, left to right, as (label, node)."""
        a = self.pyatspi
        cells = []

        def walk(node, depth=0):
            if node is None or depth > 40 or node.getRole() == a.ROLE_LIST:
                return
            if node.getRole() == a.ROLE_PUSH_BUTTON and node.name:
                label = node.name.split(",")[0]
                e = self.box_of(node)
                if label in LABELS and e is not None and e.width > 0 and e.height > 0:
                    cells.append((e.y, e.x, label, node))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(self.app)
        if not cells:
            return []
        # The header is the row of such buttons nearest the top.
        top = min(y for y, _, _, _ in cells)
        return [(label, node) for y, x, label, node in sorted(cells, key=lambda c: c[1]) if abs(y - top) < 4]

    def box_of(self, node):
        """The node's extents; none for a node gone while the tree was walked."""
        try:
            return self.extents(node)
        except (NotImplementedError, Exception):
            return None

    def header(self):
        return [label for label, _ in self.heading_cells()]

    def within(self, list_name):
        return self.node(self.pyatspi.ROLE_LIST, list_name)

    def boxes(self):
        """The check boxes shown in the every-column list, top to bottom, as the
        program has them now (what the bus kept of the list's rows is let go first:
        rows come and go at each key of a search)."""
        every = self.within("Every column")
        every.clearCache()
        area = self.extents(every)
        found = []

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            if node.getRole() == self.pyatspi.ROLE_CHECK_BOX:
                e = self.box_of(node)
                if e is not None and e.width > 0 and area.y <= e.y < area.y + area.height and area.x <= e.x < area.x + area.width:
                    found.append((e.y, node.name, node))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(every)
        return [(name, node) for _, name, node in sorted(found, key=lambda f: f[0])]

    def enabled(self, node):
        return node.getState().contains(self.pyatspi.STATE_ENABLED)

    def every_box(self):
        """Each check box under the every-column list, shown or not: its name, place and showing state."""
        found = []

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            if node.getRole() == self.pyatspi.ROLE_CHECK_BOX:
                try:
                    found.append((node.name, tuple(self.extents(node)),
                                  node.getState().contains(self.pyatspi.STATE_SHOWING)))
                except Exception as e:
                    found.append((node.name, f"gone: {type(e).__name__}"))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(self.within("Every column"))
        return found

    def checked(self, node):
        return node.getState().contains(self.pyatspi.STATE_CHECKED)

    def button(self, name):
        return self.node(self.pyatspi.ROLE_PUSH_BUTTON, name)

    def shot(self, name):
        """The screen as a picture in ORV_TEST_SHOTS, when it is set."""
        keep = os.environ.get("ORV_TEST_SHOTS")
        if keep:
            subprocess.run(["import", "-window", "root", os.path.join(keep, name)], env=self.display_env(), check=True)

    def open_columns_page(self):
        self.click(self.button("Columns"))
        return self.within("Every column")



class ColumnsInTheWindow(InTheWindow):
    def test_the_columns_page_in_the_window(self):
        self.start("--format-dialog", self.folder)
        until(lambda: self.header() == ["Name", "Date modified", "Type", "Size"], 30, "the standard header")
        self.open_columns_page()
        self.within("Shown columns")
        self.named("Shown, from the left")
        boxes = until(lambda: self.boxes(), 20, "the every-column list")
        self.assertEqual([n for n, _ in boxes[:7]],
                         ["Name", "Date modified", "Date created", "Type", "Size", "Extension", "Attributes"])
        self.named("Basic")
        self.shot("columns_page.png")
        name_box = boxes[0][1]
        self.assertTrue(self.checked(name_box))
        # Name's box and buttons, the second row's "left" and the last row's
        # "right" do nothing (the accessibility bus doesn't tell disabled
        # items): clicked first, they would change what the enabled clicks
        # after them give.
        self.click(name_box)
        for b in ("Move Name left", "Move Name right", "Hide Name", "Move Date modified left", "Move Size right"):
            self.click(self.button(b))
        self.click(dict(boxes)["Extension"])
        until(lambda: self.header() == ["Name", "Date modified", "Type", "Size", "Extension"], 20, "Extension shown")
        until(lambda: self.checked(dict(self.boxes())["Extension"]), 20, "its box ticked")
        self.assertTrue(self.checked(dict(self.boxes())["Name"]))
        self.click(self.button("Hide Extension"))
        until(lambda: self.header() == ["Name", "Date modified", "Type", "Size"], 20, "Extension hidden")
        self.click(self.button("Move Size left"))
        until(lambda: self.header() == ["Name", "Date modified", "Size", "Type"], 20, "Size moved left")
        for b in ("Move Date modified right", "Hide Date modified", "Move Type left", "Hide Type"):
            self.button(b)

        # The search, typed key by key: the caret stays at the end of what was typed.
        find = self.node(self.pyatspi.ROLE_TEXT, "Find a column")
        self.click(find)
        self.focused(find, "the search box")
        self.x.xdotool("type", "--delay", "80", "  DATE ")
        until(lambda: find.queryText().getText(0, -1) == "  DATE ", 20, "the typed search")
        self.assertEqual(find.queryText().caretOffset, len("  DATE "))
        names = until(lambda: [n for n, _ in self.boxes()] if "Size" not in [n for n, _ in self.boxes()] else None,
                      20, "the list narrowed")
        self.assertEqual(names[:2], ["Date modified", "Date created"])
        for n in names:
            self.assertIn("date", n.lower())
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "80", "taken")
        until(lambda: find.queryText().getText(0, -1) == "taken", 20, "the search typed over")
        seen = []
        try:
            until(lambda: seen.append([n for n, _ in self.boxes()]) or seen[-1] == ["Date taken", "Date taken"], 30,
                  "Date taken in two groups")
        except AssertionError as e:
            self.shot("date-taken.png")
            raise AssertionError(f"{e}; the boxes last seen: {seen[-1] if seen else None}; "
                                 f"every box in the list: {self.every_box()}") from None
        self.named("Camera")
        self.named("Pictures")
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "80", "zzz")
        until(lambda: self.boxes() == [], 20, "nothing found")
        # Escape in the search closes the dialog and gives the columns back.
        self.x.xdotool("key", "Escape")
        until(lambda: self.header() == ["Name", "Date modified", "Type", "Size"], 20, "the columns of the opening")
        # The dialog, kept built while closed, is not on the accessibility bus.
        self.assertIsNone(uitest.find_accessible(
            self.app, lambda n: n.name in ("Find a column", "Save for this folder", "Shown, from the left")))

        # The columns menu of a heading: Name checked and dimmed, "Folder format…" opens the dialog again.
        size = dict(self.heading_cells())["Size"]
        self.click(size, button=3)
        name_row = self.menu_row("Name")
        self.assertEqual(name_row.description, "Not available now")
        self.assertTrue(self.checked(name_row))
        self.click(self.menu_row("Folder format…"))
        self.named("Folder format: work")
        self.open_columns_page()
        find = self.node(self.pyatspi.ROLE_TEXT, "Find a column")
        self.assertEqual(find.queryText().getText(0, -1), "")
        self.click(dict(until(lambda: self.boxes(), 20, "the list"))["Extension"])
        self.click(self.button("Move Extension left"))
        until(lambda: self.header() == ["Name", "Date modified", "Type", "Extension", "Size"], 20, "Extension moved")
        self.click(self.button("Save for this folder"))
        sections = until(lambda: sqlite(self.db, "select sections from folder_formats where scope = 'path'"), 20,
                         "the folder's row")
        self.assertIn('"Extension"', sections)
        self.assertLess(sections.index('"Extension"'), sections.index('"Size"'))

    def test_the_columns_menu_of_a_heading(self):
        self.start(self.folder)
        until(lambda: self.header() == ["Name", "Date modified", "Type", "Size"], 30, "the standard header")
        self.click(dict(self.heading_cells())["Type"], button=3)
        self.click(self.menu_row("More columns"))
        self.click(self.menu_row("Camera"))
        self.click(self.menu_row("Date taken"))
        until(lambda: self.header() == ["Name", "Date modified", "Type", "Size", "Date taken"], 20, "Date taken shown")
        self.click(dict(self.heading_cells())["Date taken"], button=3)
        self.click(self.menu_row("More columns"))
        self.click(self.menu_row("Camera"))
        self.click(self.menu_row("Camera model"))
        until(lambda: "Camera model" in self.header(), 20, "Camera model shown")
        # Two property columns: the heading's menu and the categories menu count them.
        self.click(dict(self.heading_cells())["Name"], button=3)
        more = self.menu_row("More columns")
        self.assertEqual(self.row_texts(more), ["More columns", "2 shown"])
        self.click(more)
        self.assertEqual(self.row_texts(self.menu_row("Camera")), ["Camera", "2 shown"])
        self.x.xdotool("key", "Escape")
        # A standard column from the menu, and off again.
        self.click(dict(self.heading_cells())["Name"], button=3)
        self.click(self.menu_row("Attributes"))
        until(lambda: "Attributes" in self.header(), 20, "Attributes shown")
        self.click(dict(self.heading_cells())["Name"], button=3)
        self.click(self.menu_row("Attributes"))
        until(lambda: "Attributes" not in self.header(), 20, "Attributes hidden")


class PropertyColumns(InTheWindow):
    tools = ("convert", "xclip")

    def cell_shown(self, text):
        a = self.pyatspi
        return uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_LABEL and n.name == text
                                      and n.getState().contains(a.STATE_SHOWING))

    def copied_list(self):
        self.click_at(900, 700, button=3)
        self.click(self.menu_row("Export the list"))
        self.click(self.menu_row("Copy the list"))
        return until(lambda: self.clipboard() or None, 60, "the list on the clipboard")

    def test_a_pictures_dimensions_show_in_the_list_after_F5_and_a_restart_and_in_the_export(self):
        for name, size in (("shot.png", "640x480"), ("photo.jpg", "1200x800")):
            subprocess.run(["convert", "-size", size, "xc:red", os.path.join(self.folder, name)], check=True)
        cells = ["640 \u00d7 480", "1200 \u00d7 800"]
        proc, _ = self.start(self.folder)
        until(lambda: self.header() == ["Name", "Date modified", "Type", "Size"], 30, "the standard header")
        self.click(dict(self.heading_cells())["Type"], button=3)
        self.click(self.menu_row("More columns"))
        self.click(self.menu_row("Pictures"))
        self.click(self.menu_row("Dimensions"))
        until(lambda: all(self.cell_shown(c) for c in cells), 30, "the pictures' dimensions")
        self.x.xdotool("key", "F5")
        until(lambda: all(self.cell_shown(c) for c in cells), 30, "the dimensions after F5")
        rows = {line.split("\t")[0]: line.split("\t") for line in self.copied_list().splitlines()}
        self.assertEqual(rows["Name"][-1], "Dimensions")
        self.assertEqual(rows["shot.png"][-1], cells[0])
        self.assertEqual(rows["photo.jpg"][-1], cells[1])
        self.assertEqual(rows["a.txt"][-1], "")
        # Saved for the folder, the column and its cells are there after a restart.
        self.click(dict(self.heading_cells())["Dimensions"], button=3)
        self.click(self.menu_row("Folder format…"))
        self.named("Folder format: work")
        self.click(self.button("Save for this folder"))
        until(lambda: sqlite(self.db, "select sections from folder_formats where scope = 'path'"), 20, "the folder's row")
        self.home.stop(proc)
        self.start(self.folder)
        until(lambda: "Dimensions" in self.header(), 30, "the saved column")
        until(lambda: all(self.cell_shown(c) for c in cells), 30, "the dimensions after a restart")


class FoldersOpenedInPlace(InTheWindow):
    def rows(self):
        """The names of the list's rows shown, top to bottom."""
        return self.list_rows({"a.txt", "b.txt", "c.jpg", "sub", "inner.txt"})

    def until_rows(self, want, what):
        """Waits for the shown rows to be `want`; a failure says the rows last seen."""
        seen = []
        try:
            until(lambda: seen.append(self.rows()) or seen[-1] == want, 20, what)
        except AssertionError as e:
            raise AssertionError(f"{e}; the rows last seen: {seen[-1] if seen else None}") from None

    def test_right_and_left_open_and_close_a_folder_in_place(self):
        with open(os.path.join(self.folder, "sub", "inner.txt"), "w") as f:
            f.write("x")
        self.start(self.folder)
        until(lambda: self.rows() == ["sub", "a.txt", "b.txt", "c.jpg"], 30, "the folder listed")
        sub = self.node(self.pyatspi.ROLE_LABEL, "sub")
        self.click(sub)
        until(lambda: self.send("selected").stdout.split() != [], 20, "sub selected")
        self.x.xdotool("key", "Right")
        self.until_rows(["sub", "inner.txt", "a.txt", "b.txt", "c.jpg"], "sub opened in place")
        # Down to its item, Left goes up to the folder, Left again closes it.
        self.x.xdotool("key", "Down")
        until(lambda: self.send("selected").stdout.strip().endswith("inner.txt"), 20, "the inner item focused")
        self.x.xdotool("key", "Left")
        until(lambda: self.send("selected").stdout.strip().endswith("sub"), 20, "back on the folder")
        # Still open (read until the list's reused rows have settled on a loaded machine).
        self.until_rows(["sub", "inner.txt", "a.txt", "b.txt", "c.jpg"], "sub still open")
        self.x.xdotool("key", "Left")
        self.until_rows(["sub", "a.txt", "b.txt", "c.jpg"], "sub closed")


if __name__ == "__main__":
    main_on_a_private_bus()
