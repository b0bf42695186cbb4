"""Where the keyboard is after an action, read from the accessibility bus as a
screen reader follows it (the real program under a private X server, the
pointer parked outside the window): a command run from the palette leaves the
keyboard where its own key does (the filter bar's field takes the typing; the
Synchronize band gets what Ctrl+Shift+S gives it); the permanent delete card
takes the keyboard and Return answers it, after which the row that took the
deleted one's place is current."""
import os

from apptest import AccessTest, main_on_a_private_bus, until
import uitest


class KeyboardStops(AccessTest):
    screen_size = "1400x900"

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        os.makedirs(os.path.join(self.work, "sub"))
        for name in ("a.txt", "b.txt", "c.txt"):
            with open(os.path.join(self.work, name), "w") as f:
                f.write(name)

    def start(self, *args):
        self.start_heard(self.work, *args)
        a = self.pyatspi
        self.keyboard("the file list", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))

    def told(self, since):
        """What the last focus event from `since` on named, once the events settled."""
        self.pump(1.5)
        told = [e for e in self.heard[since:] if e.type.startswith("focus")]
        return told[-1] if told else None

    def palette(self, command):
        self.key("ctrl+shift+p")
        self.keyboard("the palette's field", lambda n: n.getRole() == self.pyatspi.ROLE_TEXT)
        self.type(command)
        self.matching(lambda n: n.name == command and n.getState().contains(self.pyatspi.STATE_SHOWING),
                      f"the palette's row {command!r}")
        self.key("Return")

    def test_palette_commands_leave_the_keyboard_where_their_keys_do(self):
        a = self.pyatspi
        self.start()
        # Ctrl+Shift+F opens the filter bar with the typing in its field; so does the palette's row.
        self.key("ctrl+shift+f")
        self.keyboard("the filter field", lambda n: n.getRole() == a.ROLE_TEXT)
        self.key("Escape")
        self.keyboard("the list again", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
        mark = len(self.heard)
        self.palette("Filter by name")
        field = self.keyboard("the filter field after the palette", lambda n: n.getRole() == a.ROLE_TEXT
                              and n.queryText().getText(0, -1) == "")
        self.type("b.t")
        until(lambda: field.queryText().getText(0, -1) == "b.t", 20, "the typing in the filter field")
        told = self.told(mark)
        self.assertEqual((told.role, told.name), (a.ROLE_TEXT, field.name))
        self.key("Escape", "Escape")

        # Ctrl+Shift+S: what it gives the keyboard, then the same from the palette.
        self.keyboard("the list before Synchronize", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
        mark = len(self.heard)
        self.key("ctrl+shift+s")
        by_key = self.told(mark)
        self.assertIsNotNone(by_key, "nothing told after Ctrl+Shift+S")
        self.assertNotIn(by_key.role, (a.ROLE_LIST, a.ROLE_LIST_ITEM), "the keyboard stayed in the list after Ctrl+Shift+S")
        self.key("Escape")
        self.keyboard("the list after the band closed", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
        mark = len(self.heard)
        self.palette("Synchronize")
        by_palette = self.told(mark)
        self.assertEqual((by_palette.role, by_palette.name), (by_key.role, by_key.name))
        self.keyboard("the element told", lambda n: n.getRole() == by_key.role and n.name == by_key.name)

    def test_the_permanent_delete_card_takes_the_keyboard_and_a_row_stays_current(self):
        a = self.pyatspi
        self.start()
        # Shift+Delete on c.txt: the card takes the keyboard, Return answers it.
        self.type("c")
        until(lambda: self.selected_names() == ["c.txt"], 20, "c.txt selected")
        mark = len(self.heard)
        self.key("shift+Delete")
        button = self.keyboard("a button of the card", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON)
        told = self.told(mark)
        self.assertEqual((told.role, told.name), (a.ROLE_PUSH_BUTTON, button.name))
        self.key("Return")
        until(lambda: not os.path.exists(os.path.join(self.work, "c.txt")), 30, "c.txt deleted")
        # After the delete a row is current and has the keyboard.
        row = self.keyboard("a row after the delete", lambda n: n.getRole() == a.ROLE_LIST_ITEM)
        self.assertEqual(row.name, "b.txt", "the row after the one deleted is current")
        # The job's notice is announced: a notification that comes into view, naming what was done.
        told = self.heard_event(lambda e: e.type == "object:state-changed:showing" and e.detail1 == 1
                                and e.role == a.ROLE_NOTIFICATION, "the job's notice announced", 30, mark)
        self.assertTrue(told.name.startswith("Permanently deleted 1 item."), told.name)

    def row_with_keyboard(self, name, what):
        a = self.pyatspi
        return self.keyboard(what, lambda n: n.getRole() == a.ROLE_LIST_ITEM and n.name == name)

    def test_new_folder_a_closed_submenu_and_back_leave_a_row_current(self):
        a = self.pyatspi
        self.start()
        # Ctrl+Shift+N, a name, Return: the new folder is the current row and has the keyboard.
        self.key("ctrl+shift+n")
        self.keyboard("the name field", lambda n: n.getRole() == a.ROLE_TEXT)
        self.type("zeta")
        self.key("Return")
        until(lambda: os.path.isdir(os.path.join(self.work, "zeta")), 30, "the folder made")
        self.row_with_keyboard("zeta", "the new folder's row")
        until(lambda: self.selected_names() == ["zeta"], 20, "the new folder selected")
        # Down goes on from it at once.
        self.key("Down")
        self.row_with_keyboard("a.txt", "the row after the new folder")
        until(lambda: self.selected_names() == ["a.txt"], 20, "a.txt selected")

        # F10, Right (the New submenu), Escape back to the File menu on its row, Escape again:
        # the keyboard is back on the row it left.
        self.key("F10")
        first = self.keyboard("a lit row of the File menu", lambda n: n.getRole() == a.ROLE_MENU_ITEM).name
        self.key("Right")
        self.keyboard("a lit row of the New menu", lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == "Folder")
        self.key("Escape")
        self.keyboard("the File menu's row again", lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == first)
        mark = len(self.heard)
        self.key("Escape")
        self.row_with_keyboard("a.txt", "the row after the submenu closed")
        told = self.told(mark)
        self.assertEqual((told.role, told.name), (a.ROLE_LIST_ITEM, "a.txt"))

        # Into sub and Back: sub is the current row.
        self.type("s")
        until(lambda: self.selected_names() == ["sub"], 20, "sub selected")
        self.key("Return")
        until(lambda: self.send("path").stdout.strip().endswith("/sub"), 20, "sub opened")
        self.keyboard("the list of sub", lambda n: n.getRole() == a.ROLE_LIST and n.name == "sub")
        self.key("alt+Left")
        self.row_with_keyboard("sub", "the folder come out of, after Back")
        until(lambda: self.selected_names() == ["sub"], 20, "sub selected after Back")

    def test_ctrl_e_takes_the_keyboard_wherever_it_is(self):
        """Ctrl+E gives the search box the keyboard, also when the box is open already and the
        keyboard went on from it (Shift+Tab to a favourite, Tab), and from the folder tree."""
        a = self.pyatspi
        self.start()
        # A favourite on the bar: the current folder, added by Ctrl+D.
        self.key("ctrl+d")
        self.keyboard("the favourite's dialog", lambda n: n.getRole() in (a.ROLE_TEXT, a.ROLE_PUSH_BUTTON))
        self.key("Return")
        self.matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "work"
                      and n.getState().contains(a.STATE_SHOWING), "the favourite on the bar")
        self.keyboard("the list after the dialog", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
        search = lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Search this folder"
        self.key("ctrl+e")
        self.keyboard("the search box", search)
        self.key(*["shift+Tab"] * 4)
        self.pump(0.5)
        self.key("Tab")
        self.pump(0.5)
        self.key("ctrl+e")
        self.keyboard("the search box after Shift+Tab and Tab", search)
        # From the folder tree too.
        self.key("Escape")
        self.keyboard("the list after Escape", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
        self.key("Tab")
        self.keyboard("the tree", lambda n: n.getRole() == a.ROLE_TREE_ITEM)
        self.key("ctrl+e")
        self.keyboard("the search box from the tree", search)

    def test_tab_reaches_the_sync_results_the_preference_sections_the_turn_buttons_and_the_bar(self):
        import subprocess
        a = self.pyatspi
        other = self.home.path("home", "other")
        os.makedirs(other)
        # A conflict: the same name changed on both sides.
        for folder, text, when in ((self.work, "left", 1_600_000_000), (other, "right side", 1_600_100_000)):
            path = os.path.join(folder, "both.txt")
            with open(path, "w") as f:
                f.write(text)
            os.utime(path, (when, when))
        subprocess.run(["convert", "-size", "64x48", "xc:red", os.path.join(self.work, "photo.png")], check=True)
        self.start("--second", other)

        # The lists' Tab cycle: the lists, the tree, the toolbar's and the favourites bar's controls,
        # the first list again.
        self.tab_until(lambda n: n.getRole() == a.ROLE_TREE_ITEM, "the tree's row")
        bar = self.extents(self.matching(lambda n: n.name == "Favorites bar", "the favourites bar"))
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and self.inside(n, bar),
                       "a control of the favourites bar")
        self.tab_until(lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM), "the list again")
        self.keyboard("the first display's list", lambda n: n.getRole() == a.ROLE_LIST and n.name.endswith("work"))

        # Synchronize the two displays: the conflict's "Include …" box is reached by Tab, Space ticks it.
        self.key("ctrl+shift+s")
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Use the two displays",
                       "Use the two displays")
        self.key("space")
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Compare", "Compare")
        self.key("space")
        # The results lie before Compare: the band opened again starts at its first field, Tab goes on to them.
        self.matching(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name == "Include both.txt", "the result rows")
        self.key("Escape")
        self.keyboard("the list after the band", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
        self.key("ctrl+shift+s")
        self.keyboard("the band's first field", lambda n: n.getRole() == a.ROLE_TEXT)
        box = self.tab_until(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name == "Include both.txt",
                             "the conflict's box")
        ticked = box.getState().contains(a.STATE_CHECKED)
        self.key("space")
        # (the rows are made again for the change: the box is looked up anew)
        until(lambda: self.matching(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name == "Include both.txt",
                                    "the box").getState().contains(a.STATE_CHECKED) != ticked, 20, "the box ticked by Space")
        self.key("Escape")
        self.keyboard("the list after the band", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))

        # Preferences: Tab reaches the section list; Down, Ctrl+Tab and Ctrl+PageDown change the page.
        self.assertEqual(self.send("run", "prefs").returncode, 0)
        section = lambda: self.matching(lambda n: n.getRole() == a.ROLE_LIST_ITEM and n.getState().contains(
            a.STATE_SELECTED) and n.getState().contains(a.STATE_SHOWING) and n.getState().contains(a.STATE_SELECTABLE)
            and n.getRoleName() == "list item" and n.name, "the chosen section").name
        self.tab_until(lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM) and (
            n.name == "Sections" or n.getState().contains(a.STATE_SELECTED)), "the section list")
        first = section()
        self.key("Down")
        until(lambda: section() != first, 20, "Down chose the next section")
        second = section()
        self.keyboard("the chosen section as the list's current row", lambda n: n.getRole() == a.ROLE_LIST_ITEM
                      and n.name == second)
        self.key("ctrl+Tab")
        until(lambda: section() not in (first, second), 20, "Ctrl+Tab chose the next section")
        third = section()
        self.key("ctrl+Next")
        until(lambda: section() not in (first, second, third), 20, "Ctrl+PageDown chose the next section")
        self.key("ctrl+Prior")
        until(lambda: section() == third, 20, "Ctrl+PageUp chose the section before")
        self.key("Escape")
        self.keyboard("the list after Preferences", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))

        # Convert pictures: Tab reaches the Turn buttons, Space picks one.
        self.assertEqual(self.send("select", "photo.png").returncode, 0)
        self.assertEqual(self.send("run", "convert").returncode, 0)
        turn = self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "90°", "the 90° button")
        self.key("space")
        until(lambda: turn.getState().contains(a.STATE_CHECKED), 20, "90° chosen by Space")
        self.key("Escape")

    def stop(self, what):
        """The one element that has the keyboard after a key, named and on screen, with the
        last focus event naming it."""
        a = self.pyatspi
        held = [n for n in until(self.holding, 30, what) if n.getRole() not in (a.ROLE_LIST, a.ROLE_TREE)
                or len(self.holding()) == 1]
        node = held[-1]
        self.assertTrue((node.name or "").strip(), f"{what}: the keyboard is on an element without a name: "
                        f"{node.getRoleName()} {tuple(self.extents(node))}")
        return node

    def test_the_sync_results_keep_the_keyboard_in_sight_and_on_the_box_ticked(self):
        """Tab through a long comparison: each row's box comes into view as the keyboard reaches
        it; Space on one below the first screen ticks it and the keyboard stays on it; Shift+Tab
        goes back through the band, every stop a named control, and out to the lists."""
        a = self.pyatspi
        other = self.home.path("home", "other")
        os.makedirs(other)
        for i in range(25):
            with open(os.path.join(self.work, f"f{i:02}.txt"), "w") as f:
                f.write("only here")
        self.start("--second", other)
        self.key("ctrl+shift+s")
        self.keyboard("the band's first field", lambda n: n.getRole() == a.ROLE_TEXT)
        for button in ("Use the two displays", "Compare"):
            self.matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == button
                          and n.getState().contains(a.STATE_ENABLED), button).queryAction().doAction(0)
        self.matching(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name == "Include a.txt", "the result rows")
        results = self.frame_of_results()
        self.tab_until(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name == "Include a.txt", "the first row's box")
        for name in ["b.txt", "c.txt"] + [f"f{i:02}.txt" for i in range(11)]:
            mark = len(self.heard)
            self.key("Tab")
            box = self.keyboard(f"the box of {name}", lambda n: n.getRole() == a.ROLE_CHECK_BOX
                                and n.name == f"Include {name}")
            self.assertTrue(self.inside(box, results), f"the box of {name} is out of the results' view")
            told = self.told(mark)
            self.assertEqual((told.role, told.name), (a.ROLE_CHECK_BOX, f"Include {name}"))
        ticked = box.getState().contains(a.STATE_CHECKED)
        mark = len(self.heard)
        self.key("space")
        box = self.keyboard("the box ticked, still with the keyboard", lambda n: n.getRole() == a.ROLE_CHECK_BOX
                            and n.name == "Include f10.txt" and n.getState().contains(a.STATE_CHECKED) != ticked)
        self.assertTrue(self.inside(box, results))
        told = self.told(mark)
        if told is not None:
            self.assertEqual(told.name, "Include f10.txt")
        # Back through the band: each stop a control with a name, until the keyboard leaves it.
        band = self.extents(self.matching(lambda n: n.getRole() == a.ROLE_PANEL and n.name == "Synchronize",
                                          "the band"))
        for _ in range(60):
            was = [(n.getRole(), n.name) for n in self.holding()]
            self.key("shift+Tab")
            until(lambda: [(n.getRole(), n.name) for n in self.holding()] != was, 30, "the keyboard moved on")
            node = self.stop("a stop of Shift+Tab in the band")
            if not self.inside(node, band):
                break
        else:
            self.fail("Shift+Tab never left the band")
        self.assertIn(node.getRole(), (a.ROLE_LIST, a.ROLE_LIST_ITEM, a.ROLE_TREE_ITEM))

    def frame_of_results(self):
        """The box of the comparison's rows: from the first row's top to the status line's top."""
        a = self.pyatspi
        first = self.extents(self.matching(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name == "Include a.txt",
                                           "the first row"))
        status = self.extents(self.matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Compare",
                                            "Compare"))

        class Box:
            pass
        box = Box()
        box.x, box.y, box.width = 0, first.y - 8, 100000
        box.height = status.y - box.y
        return box

    def walk_cycle(self, key, regions, most=60):
        """Presses `key` from where the keyboard is until it is back there: each stop as
        (region, role, name), with the focus event heard for it."""
        a = self.pyatspi

        def place():
            held = until(self.holding, 30, "the keyboard somewhere")
            node = held[-1]
            return node, (self.region_of(node, regions), node.getRole(), node.name)
        _, start = place()
        stops = []
        for _ in range(most):
            was = [(n.getRole(), n.name) for n in self.holding()]
            mark = len(self.heard)
            self.key(key)
            until(lambda: (lambda now: now and [(n.getRole(), n.name) for n in now] != was)(self.holding()), 30,
                  f"the keyboard moved on after {stops[-1:] or [start]}")
            node, stop = place()
            if stop == start:
                return stops
            self.assertTrue((node.name or "").strip(), f"{key} reached an element without a name after {stops}")
            if stop[0] in ("toolbar", "favourites", "band"):
                self.heard_event(lambda e: e.focus() and (e.role, e.name) == (node.getRole(), node.name),
                                 f"the focus event for {stop}", 30, mark)
            stops.append(stop)
        self.fail(f"{key} never came back to {start}: {stops}")

    def region_of(self, node, regions):
        for name, box in regions:
            if self.inside(node, box):
                return name
        return {self.pyatspi.ROLE_TREE_ITEM: "tree", self.pyatspi.ROLE_TREE: "tree"}.get(node.getRole(), "lists")

    def regions(self, band=False):
        a = self.pyatspi
        found = [("toolbar", self.extents(t)) for t in self.all_matching(
            lambda n: n.getRole() == a.ROLE_TOOL_BAR and n.getState().contains(a.STATE_SHOWING))]
        found.append(("favourites", self.extents(self.matching(lambda n: n.name == "Favorites bar", "the bar"))))
        if band:
            found.append(("band", self.extents(self.matching(
                lambda n: n.getRole() == a.ROLE_PANEL and n.name == "Synchronize", "the band"))))
        return found

    @staticmethod
    def runs(stops):
        """The regions in the order the stops pass through them."""
        order = []
        for region, _, _ in stops:
            if not order or order[-1] != region:
                order.append(region)
        return order

    def test_tab_and_shift_tab_go_round_the_displays_the_tree_the_band_and_the_bars(self):
        """From the first display Tab goes through the second, the tree, the tool band (while it
        is open), the toolbar's buttons and the favourites bar back to the first display;
        Shift+Tab goes the same way back, each stop a named control told as the focus; a
        toolbar button reached by Tab is pressed by Space."""
        a = self.pyatspi
        other = self.home.path("home", "other")
        os.makedirs(other)
        self.start("--second", other)
        self.keyboard("the first display's list", lambda n: n.getRole() == a.ROLE_LIST and n.name.endswith("work"))
        regions = self.regions()
        ahead = self.walk_cycle("Tab", regions)
        self.assertEqual(self.runs(ahead), ["lists", "tree", "toolbar", "favourites"], ahead)
        self.assertIn(("toolbar", a.ROLE_PUSH_BUTTON, "New folder"), ahead)
        back = self.walk_cycle("shift+Tab", regions)
        self.assertEqual(back, list(reversed(ahead)))

        # With the tool band open, it comes after the tree.
        self.key("ctrl+shift+s")
        self.keyboard("the band's first field", lambda n: n.getRole() == a.ROLE_TEXT)
        regions = self.regions(band=True)
        self.tab_until(lambda n: n.getRole() == a.ROLE_LIST and n.name.endswith("work"), "the first display")
        ahead = self.walk_cycle("Tab", regions)
        self.assertEqual(self.runs(ahead), ["lists", "tree", "band", "toolbar", "favourites"], ahead)
        back = self.walk_cycle("shift+Tab", regions)
        self.assertEqual(back, list(reversed(ahead)))
        self.key("Escape")

        # A toolbar button is pressed from the keyboard.
        self.keyboard("the list after the band", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "New folder", "New folder")
        self.key("space")
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and (n.name or "").startswith("New folder")
                      and n.getState().contains(a.STATE_SHOWING), "the new folder dialog")
        self.key("Escape")

    def test_tab_reaches_each_box_of_a_batch_rename(self):
        """Each row of a batch rename's new names has its box in the Tab order; Space leaves the
        row out, and the keyboard stays on its box."""
        a = self.pyatspi
        self.start()
        self.assertEqual(self.send("select", "a.txt;b.txt").returncode, 0)
        until(lambda: sorted(self.selected_names()) == ["a.txt", "b.txt"], 20, "a.txt and b.txt selected")
        self.assertEqual(self.send("run", "rename").returncode, 0)
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.getState().contains(a.STATE_SHOWING), "the dialog")
        box = self.tab_until(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name == "Rename b.txt", "the box of b.txt")
        self.assertTrue(box.getState().contains(a.STATE_CHECKED))
        self.key("space")
        self.keyboard("the box of b.txt, left out", lambda n: n.getRole() == a.ROLE_CHECK_BOX
                      and n.name == "Rename b.txt" and not n.getState().contains(a.STATE_CHECKED))
        self.key("Escape")

    def test_escape_in_the_search_box_a_rename_and_synchronize_tell_what_has_the_keyboard(self):
        a = self.pyatspi
        other = self.home.path("home", "other")
        os.makedirs(other)
        self.start("--second", other)
        # Escape in the search box: the keyboard is back in the list, and the favourites bar is never told.
        self.key("ctrl+e")
        self.keyboard("the search box", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Search this folder")
        mark = len(self.heard)
        self.type("x")
        self.key("Escape")
        self.keyboard("the list after Escape", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
        told = self.told(mark)
        self.assertIn(told.role, (a.ROLE_LIST, a.ROLE_LIST_ITEM), told)
        self.assertEqual([e for e in self.heard[mark:] if e.focus() and e.name == "Favorites bar"], [])

        # F2, a name, Return: the last focus event names the renamed row, which is there.
        self.type("b")
        until(lambda: self.selected_names() == ["b.txt"], 20, "b.txt selected")
        self.key("F2")
        self.keyboard("the name box", lambda n: n.getRole() == a.ROLE_TEXT)
        self.key("ctrl+a")
        self.type("beta.txt")
        mark = len(self.heard)
        self.key("Return")
        until(lambda: os.path.exists(os.path.join(self.work, "beta.txt")), 30, "b.txt renamed")
        self.keyboard("the renamed row", lambda n: n.getRole() == a.ROLE_LIST_ITEM and n.name == "beta.txt")
        told = self.told(mark)
        self.assertEqual((told.role, told.name, told.gone), (a.ROLE_LIST_ITEM, "beta.txt", False))

        # Synchronize the two displays: the keyboard and the last focus event are on a control, not the band's panel.
        self.key("ctrl+shift+s")
        band = self.keyboard("the band's first field", lambda n: n.getRole() == a.ROLE_TEXT)
        for button in ("Use the two displays", "Compare"):
            self.matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == button
                          and n.getState().contains(a.STATE_ENABLED), button).queryAction().doAction(0)
        go = self.matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Synchronize"
                           and n.getState().contains(a.STATE_ENABLED) and self.extents(n).width > 0
                           and not n.getState().contains(a.STATE_CHECKABLE), "the Synchronize button")
        mark = len(self.heard)
        go.queryAction().doAction(0)
        until(lambda: os.path.exists(os.path.join(other, "a.txt")), 30, "the files copied to the right")
        held = self.keyboard("a control after Synchronize", lambda n: n.getRole() != a.ROLE_PANEL)
        told = self.told(mark)
        if told is not None:
            self.assertNotEqual(told.role, a.ROLE_PANEL, told)
        self.assertNotEqual(held.getRole(), a.ROLE_PANEL)
        del band

    def test_after_convert_pictures_the_ring_is_on_the_new_picture(self):
        """The new picture is selected and is the current row (the one the keys act on),
        and a screen reader is told so."""
        import subprocess
        a = self.pyatspi
        subprocess.run(["convert", "-size", "64x48", "xc:red", os.path.join(self.work, "photo.png")], check=True)
        self.start()
        self.key("End")
        self.row_with_keyboard("photo.png", "the picture's row")
        self.assertEqual(self.send("run", "convert").returncode, 0)
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Convert", "the Convert button")
        mark = len(self.heard)
        self.key("space")
        until(lambda: os.path.exists(os.path.join(self.work, "photo.jpg")), 30, "the picture converted")
        until(lambda: self.selected_names() == ["photo.jpg"], 20, "the new picture selected")
        self.row_with_keyboard("photo.jpg", "the new picture's row")
        told = self.heard_event(lambda e: e.focus() and e.role == a.ROLE_LIST_ITEM and e.name == "photo.jpg",
                                "the new picture told as the focus", 30, mark)
        self.assertFalse(told.gone)

    # The cards and dialogs that ask: how each opens (a command with the items it needs
    # selected, or keys) and what its title starts with.
    ASKING = (
        ("folder.new", (), None, "New folder"),
        ("rename", ("a.txt", "b.txt"), None, None),
        ("rename", ("a.txt",), None, None),
        ("attributes", ("a.txt",), None, None),
        ("zip", ("a.txt",), None, None),
        ("convert", ("photo.png",), None, None),
        ("log", (), None, None),
        ("metadata", ("a.txt",), None, None),
        ("properties", ("a.txt",), None, None),
        ("prefs", (), None, None),
        ("palette", (), None, None),
        ("about", (), None, None),
        ("welcome", (), None, None),
        ("goto", (), None, None),
        ("select.pattern", (), None, None),
        ("delete", ("a.txt",), None, None),
        ("ftp", (), None, None),
        (None, ("a.txt",), "shift+Delete", "Permanently delete"),
        (None, (), "ctrl+d", None),
        # A copy to the other display, which has a file of the same name: the conflict card.
        (None, ("a.txt",), "ctrl+shift+c", None),
    )

    def test_every_card_and_dialog_that_asks_takes_the_keyboard(self):
        """Each card and dialog that asks has the keyboard on one of its own elements as it
        opens, and the last focus event names that element."""
        import subprocess
        a = self.pyatspi
        subprocess.run(["convert", "-size", "64x48", "xc:red", os.path.join(self.work, "photo.png")], check=True)
        other = self.home.path("home", "other")
        os.makedirs(other)
        with open(os.path.join(other, "a.txt"), "w") as f:
            f.write("another a")
        self.start("--second", other)
        for command, selection, keys, title in self.ASKING:
            with self.subTest(command=command or keys, selection=selection):
                self.keyboard("the list", lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM))
                if selection:
                    self.assertEqual(self.send("select", ";".join(selection)).returncode, 0)
                    until(lambda: sorted(self.selected_names()) == sorted(selection), 20, f"{selection} selected")
                mark = len(self.heard)
                if keys:
                    self.key(*keys.split())
                else:
                    self.assertEqual(self.send("run", command).returncode, 0)
                box = self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.getState().contains(a.STATE_SHOWING)
                                    and (title is None or (n.name or "").startswith(title)), "the dialog")
                try:
                    within = self.extents(box)
                    held = self.keyboard("an element of the dialog", lambda n: n.getRole() != a.ROLE_DIALOG
                                         and self.inside(n, within))
                    told = self.told(mark)
                    self.assertIsNotNone(told, "no focus event")
                    self.assertEqual((told.role, told.name), (held.getRole(), held.name))
                finally:
                    self.key("Escape")
                    until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_DIALOG and
                                                         n.getState().contains(a.STATE_SHOWING)) is None, 30,
                          "the dialog closed")


if __name__ == "__main__":
    main_on_a_private_bus()
