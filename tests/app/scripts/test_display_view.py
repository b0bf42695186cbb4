"""The filter bar and the column headings in the real program under a
private X server: a folder opened with --filter shows only what the pattern
names, the bar's clear button shows everything again, the folder and file
switches hide folders or files, and clicks on the Size heading sort largest
first and then the other way round (rows read through AT-SPI on a private D-Bus
session)."""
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
        self.click(self.button("Folders 1"))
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


if __name__ == "__main__":
    main_on_a_private_bus()
