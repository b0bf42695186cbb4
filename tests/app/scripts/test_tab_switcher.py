"""Ctrl+Tab in the real program under a private X server: Ctrl held down with
xdotool and Tab pressed shows the window's tabs, most recent first, as AT-SPI
reads them (a list "Switch tab" of labelled, selectable items); letting go
of Ctrl switches to the highlighted tab; Escape and a click on the dimmed
window around it change nothing; a quick Ctrl+Tab switches at once; a tab
opened through the pipe while the switcher shows doesn't change the tab it
switches to; the default action of an item switches to its tab; a click on
the other display's shown tab makes that display active and its tab the
most recent."""
import os
import time

from apptest import AccessTest, main_on_a_private_bus, uitest, until



class TabSwitcherInTheWindow(AccessTest):
    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        for sub in ("A", "B", "C", "D"):
            os.makedirs(os.path.join(self.root, sub))

    def folder(self, name):
        return os.path.join(self.root, name)

    def path(self):
        return self.send("path").stdout.strip()

    def list_node(self, present=True, timeout=20.0):
        role = self.pyatspi.ROLE_LIST
        if not present:
            until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == role and n.name == "Switch tab")
                  is None, timeout, "the switcher gone")
            return None
        return self.node(role, "Switch tab", timeout=timeout)

    def items(self, panel):
        """The list's items in the order AT-SPI gives them, which must be the
        order on the screen, top first (a screen reader reads them so)."""
        role = self.pyatspi.ROLE_LIST_ITEM
        out = []

        def walk(n, depth=0):
            if n is None or depth > 12:
                return
            if n.getRole() == role:
                out.append(n)
            for i in range(n.childCount):
                walk(n.getChildAtIndex(i), depth + 1)
        walk(panel)
        tops = [self.extents(n).y for n in out]
        self.assertEqual(tops, sorted(tops), f"items read out of screen order: {[n.name for n in out]}")
        return out

    def labels(self, panel):
        return [n.name for n in self.items(panel)]

    def selected(self, panel):
        state = self.pyatspi.STATE_SELECTED
        return [n.name for n in self.items(panel) if n.getState().contains(state)]

    def tab_node(self, name):
        return self.node(self.pyatspi.ROLE_PAGE_TAB, name)

    def test_held_ctrl_tab_lists_recent_tabs_and_switches_on_release(self):
        proc = self.home.start_ready(os.path.join(self.root, "A"), "--second", os.path.join(self.root, "B"),
                                     env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.path() == self.folder("A"), 30, "A shown")
        self.x.xdotool("mousemove", "700", "500")
        time.sleep(0.3)
        # Used in the order C, A, B: Tab goes to the other display, the pipe opens C there.
        self.x.xdotool("key", "Tab")
        until(lambda: self.path() == self.folder("B"), 20, "the right display active")
        self.assertEqual(self.send("new-tab", os.path.join(self.root, "C")).returncode, 0)
        until(lambda: self.path() == self.folder("C"), 20, "C shown")
        self.x.xdotool("key", "Tab")
        until(lambda: self.path() == self.folder("A"), 20, "A active again")
        self.click(self.tab_node("B"))
        until(lambda: self.path() == self.folder("B"), 20, "B active")

        # Held: the panel over B, A, C with A highlighted; Tab moves on to C.
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("key", "Tab")
        panel = self.list_node()
        self.node(self.pyatspi.ROLE_LABEL, "Tabs, most recent first. Let go of Ctrl to switch.")
        want = ["B, Right display", "A, Left display", "C, Right display"]
        until(lambda: self.labels(panel) == want, 20, "the rows in order of use")
        until(lambda: self.selected(panel) == ["A, Left display"], 20, "A highlighted")
        self.x.xdotool("key", "Tab")
        until(lambda: self.selected(panel) == ["C, Right display"], 20, "C highlighted")
        self.assertEqual(self.path(), self.folder("B"))
        self.x.xdotool("keyup", "ctrl")
        until(lambda: self.path() == self.folder("C"), 20, "C active on the release of Ctrl")
        self.list_node(present=False)

        # Ctrl+Shift+Tab starts on the last row; a click beside the panel and Escape change nothing.
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("key", "shift+Tab")
        panel = self.list_node()
        until(lambda: len(self.labels(panel)) == 3 and self.selected(panel) == [self.labels(panel)[-1]], 20,
              "the last row highlighted")
        highlighted = self.selected(panel)
        self.click_at(30, 450)
        time.sleep(0.5)
        self.assertEqual(self.selected(self.list_node()), highlighted)
        self.x.xdotool("key", "Escape")
        self.list_node(present=False)
        self.x.xdotool("keyup", "ctrl")
        time.sleep(0.3)
        self.assertEqual(self.path(), self.folder("C"))

        # A quick Ctrl+Tab: the tab used before, and no panel stays.
        self.x.xdotool("key", "ctrl+Tab")
        until(lambda: self.path() == self.folder("B"), 20, "B after a quick Ctrl+Tab")
        time.sleep(0.5)
        self.list_node(present=False)

        # A tab opened while the panel shows: the release still picks the highlighted tab.
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("key", "Tab")
        panel = self.list_node()
        until(lambda: self.selected(panel) == ["C, Right display"], 20, "C highlighted")
        self.assertEqual(self.send("new-tab", os.path.join(self.root, "D")).returncode, 0)
        self.x.xdotool("keyup", "ctrl")
        until(lambda: self.path() == self.folder("C"), 20, "C after the release")
        self.list_node(present=False)

        # Assistive technology: the default action of an item switches to its tab.
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("key", "Tab")
        panel = self.list_node()
        until(lambda: len(self.labels(panel)) == 4, 20, "four rows")
        item = [n for n in self.items(panel) if n.name == "A, Left display"][0]
        self.assertTrue(item.getState().contains(self.pyatspi.STATE_SELECTABLE))
        item.queryAction().doAction(0)
        until(lambda: self.path() == self.folder("A"), 20, "A after the item's action")
        self.list_node(present=False)
        self.x.xdotool("keyup", "ctrl")
        self.assertIsNone(proc.poll())
        self.home.stop(proc)

    def test_a_click_on_the_other_displays_shown_tab_makes_that_display_active(self):
        self.home.start_ready(os.path.join(self.root, "A"), "--second", os.path.join(self.root, "B"), env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.path() == self.folder("A"), 30, "A shown")
        self.click(self.tab_node("B"))
        until(lambda: self.path() == self.folder("B"), 20, "the right display active")
        # B is the tab used last: the switcher lists it first and highlights A.
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("key", "Tab")
        panel = self.list_node()
        until(lambda: self.labels(panel) == ["B, Right display", "A, Left display"], 20, "the rows in order of use")
        until(lambda: self.selected(panel) == ["A, Left display"], 20, "A highlighted")
        self.x.xdotool("key", "Escape")
        self.list_node(present=False)
        self.x.xdotool("keyup", "ctrl")
        # The keyboard went with it: Ctrl+A selects in B.
        with open(os.path.join(self.root, "B", "b.txt"), "w") as f:
            f.write("b")
        self.named("b.txt")
        self.x.xdotool("key", "ctrl+a")
        until(lambda: self.send("selected").stdout.strip().endswith("/b.txt"), 20, "b.txt selected in B")

    def test_a_locked_tab_reads_locked(self):
        proc = self.home.start_ready(os.path.join(self.root, "A"), "--second", os.path.join(self.root, "B"),
                                     env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.path() == self.folder("A"), 30, "A shown")
        self.click(self.tab_node("B"), button=3)
        self.click(self.menu_row("Lock tab"))
        self.node(self.pyatspi.ROLE_PAGE_TAB, "B, locked")
        self.x.xdotool("mousemove", "700", "500")
        time.sleep(0.3)
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("key", "Tab")
        panel = self.list_node()
        until(lambda: self.labels(panel) == ["A, Left display", "B, Right display, locked"], 20,
              "the locked row's label")
        self.x.xdotool("keyup", "ctrl")
        self.list_node(present=False)
        self.home.stop(proc)

    def test_rows_scrolled_in_read_in_screen_order(self):
        # 30 tabs in a 720 x 480 window: the panel shows some of the rows and
        # scrolls; rows that come into view above the others still read in
        # their places.
        names = ["T%02d" % i for i in range(1, 30)]
        for name in names:
            os.makedirs(os.path.join(self.root, name))
        proc = self.home.start_ready(os.path.join(self.root, "A"), env=self.env)
        self.find_app()
        window = self.focus_main_window()
        until(lambda: self.path() == self.folder("A"), 30, "A shown")
        self.x.xdotool("windowsize", "--sync", window, "720", "480")
        for name in names:
            self.assertEqual(self.send("new-tab", os.path.join(self.root, name)).returncode, 0)
        until(lambda: self.path() == self.folder(names[-1]), 30, "the last tab shown")
        self.x.xdotool("mousemove", "700", "470")
        time.sleep(0.3)
        # Most recent first: the tabs opened last, then A, never used.
        order = list(reversed(names)) + ["A"]

        def run_in_order(labels):
            return len(labels) >= 3 and " ".join(labels) in " ".join(order)

        # Ctrl+Shift+Tab starts on the last row, scrolled to the bottom.
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("key", "shift+Tab")
        panel = self.list_node()
        until(lambda: self.selected(panel) == ["A"], 20, "the last row highlighted")
        until(lambda: self.labels(panel)[-1] == "A", 20, "the last row made")
        made = self.labels(panel)
        self.assertTrue(run_in_order(made), made)
        first = order.index(made[0])
        self.assertGreaterEqual(first, 3, made)
        # Up past the first row made: the rows made above it read before it.
        for _ in range(len(order) - 1 - (first - 3)):
            self.x.xdotool("key", "shift+Tab")
        want = order[first - 3]
        until(lambda: self.selected(panel) == [want], 20, f"{want} highlighted")
        until(lambda: want in self.labels(panel), 20, f"{want} made")
        self.assertTrue(run_in_order(self.labels(panel)), self.labels(panel))
        # Down around to the top of the list.
        for _ in range(len(order) - (first - 3)):
            self.x.xdotool("key", "Tab")
        until(lambda: self.selected(panel) == [order[0]], 20, "the first row highlighted")
        until(lambda: self.labels(panel)[0] == order[0], 20, "the top of the list made")
        self.assertTrue(run_in_order(self.labels(panel)), self.labels(panel))
        self.x.xdotool("key", "Escape")
        self.list_node(present=False)
        self.x.xdotool("keyup", "ctrl")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
