"""The filter bar and the column headings in the real program under a
private X server: a folder opened with --filter shows only what the pattern
names, the bar's clear button shows everything again, the folder and file
switches hide folders or files, and clicks on the Size heading sort largest
first and then the other way round; Ctrl+click on a heading adds a second
key marked "2", Ctrl+wheel steps to the next view, a double-click opens a
folder in place and a middle click in a new tab (rows read through AT-SPI on
a private D-Bus session)."""
import os
import subprocess

from apptest import AccessTest, main_on_a_private_bus, until

FILES = {"a.txt": 5000, "b.txt": 1000, "c.jpg": 2000, "d.txt": 3000}


class DisplayViewInTheWindow(AccessTest):
    tools = ("import",)

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(os.path.join(self.folder, "sub"))
        for name, size in FILES.items():
            with open(os.path.join(self.folder, name), "w") as f:
                f.write("x" * size)

    def shown(self):
        """The names of the list's rows, top to bottom."""
        names = set(FILES) | {"sub"}
        rows = []

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            if node.name in names and node.getRole() == self.pyatspi.ROLE_LABEL:
                e = self.extents(node)
                if e.width > 0 and e.height > 0:
                    rows.append((e.y, node.name))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(self.app)
        return [n for _, n in sorted(set(rows))]

    def button(self, name, prefix=False):
        """A button of the window by its name (or the start of it)."""
        return self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and (
            (n.name or "").startswith(name) if prefix else n.name == name), f"button {name!r}")

    def row(self, name):
        """An item's name in the file list (the folder tree left of it may show the same name)."""
        return self.matching(lambda n: n.name == name and n.getRole() == self.pyatspi.ROLE_LABEL
                             and self.extents(n).x > 250 and self.extents(n).width > 0, f"row {name!r}")

    def all_named(self, name):
        found = []

        def walk(node, depth=0):
            if node is None or depth > 40:
                return
            if node.name == name:
                found.append(node)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(self.app)
        return found

    def shot(self, name):
        """A picture of the screen, kept when ORV_TEST_SHOTS names a folder."""
        keep = os.environ.get("ORV_TEST_SHOTS")
        if keep:
            png = os.path.join(keep, name + ".png")
            subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)

    def test_filter_from_the_command_line_switches_and_size_heading(self):
        proc = self.home.start_ready("--filter", "*.txt", self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.shown() == ["a.txt", "b.txt", "d.txt"], 20, "only the .txt files")
        self.shot("filter_txt")
        everything = ["sub", "a.txt", "b.txt", "c.jpg", "d.txt"]
        self.click(self.button("Clear the filter (Esc)"))
        until(lambda: self.shown() == everything, 20, "everything shown again")
        # The bar again, from the toolbar; each switch hides its kind and shows it again.
        self.click(self.button("Filter"))
        showing = self.pyatspi.STATE_SHOWING
        self.click(self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == "Folders 1"
                                 and n.getState().contains(showing), "the bar's Folders 1 shown"))
        until(lambda: self.shown() == everything[1:], 20, "the folder hidden")
        self.shot("folders_hidden")
        self.click(self.button("Folders 1"))
        until(lambda: self.shown() == everything, 20, "the folder back")
        self.click(self.button("Files 4"))
        until(lambda: self.shown() == ["sub"], 20, "the files hidden")
        self.click(self.button("Files 4"))
        until(lambda: self.shown() == everything, 20, "the files back")
        # The Size heading: largest first, then the other way round; the folder stays first.
        self.click(self.button("Size", prefix=True))
        until(lambda: self.shown() == ["sub", "a.txt", "d.txt", "c.jpg", "b.txt"], 20, "largest first")
        self.shot("size_descending")
        self.click(self.button("Size", prefix=True))
        until(lambda: self.shown() == ["sub", "b.txt", "c.jpg", "d.txt", "a.txt"], 20, "smallest first")
        self.shot("size_ascending")
        self.home.stop(proc)


    def test_second_key_zoom_and_opening_folders(self):
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.shown() == ["sub", "a.txt", "b.txt", "c.jpg", "d.txt"], 20, "the folder listed")
        # Ctrl+click on a heading adds it as the second key, marked "2".
        date = self.button("Date modified", prefix=True)
        e = self.extents(date)
        self.click_at(e.x + e.width // 2, e.y + e.height // 2, modifier="ctrl")
        self.matching(lambda n: (n.name or "").startswith("Date modified") and n.name.endswith("sort key 2"),
                      "the second key's mark")
        self.shot("second_key")
        # Ctrl+wheel over the list steps to the next view.
        row = self.extents(self.named("c.jpg"))
        self.x.xdotool("mousemove", str(row.x + 300), str(row.y + 200))
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("click", "4")
        self.x.xdotool("keyup", "ctrl")
        view = self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name in (
            "List", "Small icons", "Medium icons", "Large icons", "Extra large icons", "Tiles", "Content",
            "Thumbnails"), "a view other than Details")
        self.assertNotEqual(view.name, "Details")
        self.shot("zoomed")
        # A double-click opens a folder in place; a middle click opens it in a new tab.
        self.click(self.row("sub"), count=2)
        until(lambda: self.send("path").stdout.strip().endswith("/work/sub"), 20, "the folder opened in place")
        self.x.xdotool("key", "alt+Left")
        until(lambda: self.send("path").stdout.strip().endswith("/work"), 20, "back in the folder")
        tabs = lambda: [n for n in self.all_named("sub") if n.getRole() == self.pyatspi.ROLE_PAGE_TAB]
        self.assertEqual(tabs(), [])
        self.click(self.row("sub"), button=2)
        until(tabs, 20, "a new tab on the folder")
        self.shot("new_tab")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
