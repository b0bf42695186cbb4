"""The folder tree in the real program under a private X server, as a user
meets it: `--send go` to a deep folder expands its branch and selects its
row, a click on a row opens that folder, the chevron expands and collapses,
and the rows of Computer and the Recycle Bin show their own icons; the row
of the folder shown is scrolled to the middle of the tree however the folder
was reached. Rows are found, with their names, states and places on the
screen, through AT-SPI on a private D-Bus session."""
import os
import shutil
import subprocess

from apptest import AccessTest, main_on_a_private_bus, uitest, until


class TreeWindow(AccessTest):
    """The tree's rows read and pictured on the screen."""
    tools = ("import",)

    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        for sub in ("start", "deep/one/two/three", "deep/side"):
            os.makedirs(os.path.join(self.root, sub))

    def path(self):
        return self.send("path").stdout.strip()

    def tree_row(self, name, timeout=20.0):
        """The tree's row of that name: a tree item inside the tree named "Folders"."""
        items = (self.pyatspi.ROLE_TREE_ITEM, self.pyatspi.ROLE_TABLE_CELL)  # as the bridge names them
        tree = uitest.wait_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_TREE and n.name == "Folders",
                                      timeout)
        self.assertIsNotNone(tree, "no folder tree")
        row = uitest.wait_accessible(tree, lambda n: n.getRole() in items and n.name == name, timeout)
        self.assertIsNotNone(row, f"no tree row {name!r}")
        return row

    def selected(self, row):
        return row.getState().contains(self.pyatspi.STATE_SELECTED)

    def expanded(self, row):
        """An expandable row that is open (its state says so, as a tree item's does)."""
        state = row.getState()
        return state.contains(self.pyatspi.STATE_EXPANDABLE) and state.contains(self.pyatspi.STATE_EXPANDED)

    def collapsed(self, row):
        state = row.getState()
        return state.contains(self.pyatspi.STATE_EXPANDABLE) and not state.contains(self.pyatspi.STATE_EXPANDED)

    def chevron(self, row, level):
        """The middle of a row's chevron: the row's content starts 4 px in, 16 px a level deeper."""
        r = self.extents(row)
        return r.x + 20 + 16 * level, r.y + r.height // 2

    def icon_box(self, row, level):
        """The 16 x 16 icon of a row, after its 24-px expander slot."""
        r = self.extents(row)
        return r.x + 36 + 16 * level, r.y + r.height // 2 - 8

    def screenshot(self, name):
        png = self.home.path("tmp", name)
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)
        keep = os.environ.get("ORV_KEEP_PNG")
        if keep:
            shutil.copy(png, os.path.join(keep, name))
        return png


class TreeInTheWindow(TreeWindow):
    def test_follows_opens_expands_and_shows_icons(self):
        proc = self.home.start_ready(os.path.join(self.root, "start"), env=self.env)
        self.find_app()
        start = until(lambda: self.path() if self.path().endswith("/start") else None, 30, "the first folder")
        deep = start[: -len("start")] + "deep/one/two/three"

        # Following: the branch opens and the deep folder's row is selected.
        self.assertEqual(self.send("go", deep).returncode, 0)
        until(lambda: self.path() == deep, 20, "the deep folder shown")
        until(lambda: self.selected(self.tree_row("three")), 20, "the deep folder's row selected")
        for step in ("deep", "one", "two"):
            until(lambda: self.expanded(self.tree_row(step)), 20, f"{step} expanded")
        self.assertFalse(self.selected(self.tree_row("start")))
        self.screenshot("tree_follow.png")

        # A click on a row opens its folder in the display.
        r = self.extents(self.tree_row("side"))
        self.click_at(r.x + r.width // 2, r.y + r.height // 2)
        until(lambda: self.path() == start[: -len("start")] + "deep/side", 20, "the clicked row's folder")
        until(lambda: self.selected(self.tree_row("side")), 20, "the clicked row selected")

        # The chevron collapses the branch and expands it again ("one" is three
        # levels below Home, the first row).
        self.click_at(*self.chevron(self.tree_row("one"), 3))
        until(lambda: self.collapsed(self.tree_row("one")), 20, "one collapsed")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "three") is None, 20, "three hidden")
        self.click_at(*self.chevron(self.tree_row("one"), 3))
        until(lambda: self.expanded(self.tree_row("one")), 20, "one expanded again")
        self.tree_row("two")

        # Computer and the Recycle Bin draw icons of their own, not the folder glyph
        # (#D9A53F, the one colour of the drawn glyph).
        png = self.screenshot("tree_icons.png")
        for name in ("Computer", "Recycle Bin"):
            x, y = self.icon_box(self.tree_row(name), 0)
            colours = subprocess.run(["convert", png, "-crop", f"16x16+{x}+{y}", "-unique-colors", "txt:-"],
                                     capture_output=True, text=True, check=True).stdout
            self.assertNotIn("#D9A53F", colours.upper(), f"{name} shows the folder glyph")
            self.assertGreater(len(colours.splitlines()), 4, f"{name} has an icon")
        self.home.stop(proc)

    def test_expanded_rows_follow_the_disk(self):
        """Folders made, renamed and removed by another program show in the
        expanded rows without a refresh; the display shows a folder further down."""
        proc = self.home.start_ready(os.path.join(self.root, "start"), env=self.env)
        self.find_app()
        start = until(lambda: self.path() if self.path().endswith("/start") else None, 30, "the first folder")
        self.assertEqual(self.send("go", start[: -len("start")] + "deep/one/two/three").returncode, 0)
        until(lambda: self.expanded(self.tree_row("one")), 20, "one expanded")
        self.tree_row("three")
        gone = lambda name: uitest.find_accessible(self.app, lambda n: n.name == name) is None  # noqa: E731
        # Under the expanded "deep" (a level up from the display's folder) and under "one".
        os.makedirs(os.path.join(self.root, "deep", "made outside"))
        os.makedirs(os.path.join(self.root, "deep", "one", "new child"))
        self.tree_row("made outside", timeout=30)
        self.tree_row("new child", timeout=30)
        os.rename(os.path.join(self.root, "deep", "side"), os.path.join(self.root, "deep", "side renamed"))
        self.tree_row("side renamed", timeout=30)
        until(lambda: gone("side"), 30, "the old name gone")
        os.rmdir(os.path.join(self.root, "deep", "one", "new child"))
        until(lambda: gone("new child"), 30, "the removed folder's row gone")
        self.tree_row("two")
        self.screenshot("tree_follows_disk.png")
        self.home.stop(proc)


class TreeScrolledToTheFolder(TreeWindow):
    """The tree has more rows than it shows: the row of the folder shown comes
    to its middle at the start, by the path box, Back, a tab switch, the tree
    shown again, and stays there when the window is made taller or a folder
    above it goes from the disk, in English and in German."""

    # A folder eight levels down, with twenty folders before the branch and
    # siblings after it at every level: the tree must scroll both ways. Its
    # own folder lists thirty folders before it and fourteen after it, more
    # rows than the tree has below them: the rows that come with the last
    # listing (the followed row among them) fill the middle of the view.
    branch = ("a", "b", "c", "d", "e", "f", "g", "h")
    collapse_names = {"en": "Collapse every branch", "de": "Alle Zweige zuklappen"}

    def setUp(self):
        super().setUp()
        for i in range(1, 21):
            os.makedirs(os.path.join(self.root, f"early{i:02}"))
        folder = os.path.join(self.root, "path")
        for name in self.branch:
            for side in (1, 2):
                os.makedirs(os.path.join(folder, f"{name}_side{side}"))
            if name == self.branch[-1]:
                for i in range(1, 31):
                    os.makedirs(os.path.join(folder, f"g{i:02}"))
                for i in range(1, 15):
                    os.makedirs(os.path.join(folder, f"i{i:02}"))
            folder = os.path.join(folder, name)
            os.makedirs(folder)
        self.deep = folder
        self.first_env = self.env

    def tree(self):
        return self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_TREE, "the folder tree")

    def shown_centred(self, name):
        """True when the row `name` is wholly in the tree's view and its middle lies in the view's middle half."""
        tree = self.tree()
        items = (self.pyatspi.ROLE_TREE_ITEM, self.pyatspi.ROLE_TABLE_CELL)
        row = uitest.find_accessible(tree, lambda n: n.getRole() in items and n.name == name
                                     and n.getState().contains(self.pyatspi.STATE_SHOWING))
        if row is None:
            return False
        t, r = self.extents(tree), self.extents(row)
        if r.y < t.y or r.y + r.height > t.y + t.height:
            return False
        return abs(r.y + r.height / 2 - (t.y + t.height / 2)) <= t.height / 4

    def key(self, *keys):
        self.focus_main_window()
        for k in keys:
            self.x.xdotool("key", "--delay", "80", k)

    def shown(self, folder):
        until(lambda: self.path().endswith(folder), 30, f"{folder} shown")

    def start_on(self, folder, language, run):
        # A database of its own (no session of the run before), which the pipe's requests find it by.
        self.env = dict(self.first_env, ORVANEL_DB=self.home.path("data", f"{run}.db"))
        if language == "de":
            self.env.update(LANG="de_DE.UTF-8", LANGUAGE="de")
            self.env.pop("LC_ALL", None)
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.shown(folder)
        return proc

    def start_shown_centred(self, language, run):
        proc = self.start_on(self.deep, language, run)
        until(lambda: self.shown_centred("h"), 20, "the row in the middle at the start")
        return proc

    def collapse_every_branch(self, language):
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, self.collapse_names[language]))
        until(lambda: uitest.find_accessible(self.tree(), lambda n: n.name == "early01") is None, 20,
              "the branches collapsed")

    # Each route ends with the deep folder shown; the caller then waits for its row.
    def by_start(self, language, run):
        return self.start_on(self.deep, language, run)

    def by_path_box(self, language, run):
        proc = self.start_on(os.path.join(self.root, "start"), language, run)
        self.key("ctrl+l")
        self.focused_text(what="the path box")
        self.x.xdotool("type", "--delay", "20", self.deep)
        self.key("Return")
        return proc

    def by_back(self, language, run):
        proc = self.start_shown_centred(language, run)
        self.collapse_every_branch(language)
        self.assertEqual(self.send("go", os.path.join(self.root, "start")).returncode, 0)
        self.shown(os.path.join(self.root, "start"))
        self.key("alt+Left")
        return proc

    def by_tab_switch(self, language, run):
        proc = self.start_shown_centred(language, run)
        self.assertEqual(self.send("new-tab", os.path.join(self.root, "start")).returncode, 0)
        self.shown(os.path.join(self.root, "start"))
        self.collapse_every_branch(language)
        self.click(self.node(self.pyatspi.ROLE_PAGE_TAB, "h"))
        return proc

    def by_tree_shown_again(self, language, run):
        proc = self.start_shown_centred(language, run)
        self.key("F8")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_TREE) is None,
              20, "the tree hidden")
        self.key("F8")
        return proc

    def by_a_taller_window(self, language, run):
        proc = self.start_shown_centred(language, run)
        window = self.focus_main_window()
        before = self.extents(self.tree()).height
        self.x.xdotool("windowsize", "--sync", window, "1360", "890")
        until(lambda: self.extents(self.tree()).height > before, 20, "the tree taller")
        return proc

    def by_a_folder_gone(self, language, run):
        proc = self.start_shown_centred(language, run)
        # A row in view above the folder's: g25 in one run, g24 in the next.
        gone = "g25" if language == "en" else "g24"
        os.rmdir(os.path.join(os.path.dirname(self.deep), gone))
        until(lambda: uitest.find_accessible(self.tree(), lambda n: n.name == gone) is None, 30,
              "the gone folder's row gone")
        return proc

    def test_the_row_of_the_folder_shown_comes_to_the_middle(self):
        routes = {"start": self.by_start, "path box": self.by_path_box, "back": self.by_back,
                  "tab switch": self.by_tab_switch, "tree shown again": self.by_tree_shown_again,
                  "a taller window": self.by_a_taller_window, "a folder gone from the disk": self.by_a_folder_gone}
        for language in ("en", "de"):
            for run, (route, reach) in enumerate(routes.items()):
                with self.subTest(route=route, language=language):
                    proc = reach(language, f"{language}{run}")
                    try:
                        self.shown(self.deep)
                        until(lambda: self.shown_centred("h"), 20, f"the row of h in the tree's middle ({route})")
                    finally:
                        self.screenshot(f"tree_scrolled_{language}_{run}.png")
                        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
