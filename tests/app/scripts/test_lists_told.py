"""What assistive technology is told of the file lists and of the keyboard as
folders and tabs change, in the real window under a private X server read
through AT-SPI: a list's children are the rows it shows (none of the rows its
view keeps hidden for later), and after each key that shows another folder or
tab the element with the keyboard is told."""
import os

from apptest import AccessTest, main_on_a_private_bus, until


def files(folder, names):
    os.makedirs(folder, exist_ok=True)
    for n in names:
        with open(os.path.join(folder, n), "w") as f:
            f.write(n)


class ListsTold(AccessTest):
    screen_size = "1400x900"

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        files(self.work, ["a.txt", "b.txt"])
        self.many = os.path.join(self.work, "many")
        files(self.many, [f"f{i:02}.txt" for i in range(55)])
        self.other = self.home.path("home", "other")
        files(self.other, ["x.txt"])

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def shown_lists(self):
        a = self.pyatspi
        return self.all_matching(lambda n: n.getRole() == a.ROLE_LIST and n.getState().contains(a.STATE_SHOWING))

    def rows_of(self, lst):
        return [lst.getChildAtIndex(i) for i in range(lst.childCount)]

    def list_told(self, title, names, partial=False, heard=False):
        """The shown list named after `title` once its children are rows named `names` (in any order)
        and nothing else (`partial`: some of them, the first among them); returns it. `heard`: the
        events that came are taken first (what a reader that keeps the children knows)."""
        def found():
            if heard:
                self.pump()
            for lst in self.shown_lists():
                if lst.name.endswith(title):
                    rows = self.rows_of(lst)
                    told = sorted(r.name for r in rows) if None not in rows else None
                    if told == sorted(names) or (partial and told and told[0] == names[0]
                                                 and set(told) <= set(names)):
                        return lst
            return None
        try:
            return until(found, 30, f"the list of {title} with the rows {names}")
        except AssertionError:
            self.fail(f"lists: {[(l.name, [r.name if r else None for r in self.rows_of(l)]) for l in self.shown_lists()]}")

    def test_a_list_has_the_rows_it_shows_and_no_hidden_ones(self):
        a = self.pyatspi
        self.home.start_ready(self.many, "--second", self.work, env=self.env)
        self.find_app()
        self.focus_main_window()
        # A long folder: every child is a row shown and named; none hidden, none nameless.
        def long_list():
            for lst in self.shown_lists():
                if lst.name.endswith("many"):
                    rows = self.rows_of(lst)
                    if rows and None not in rows and all(r.name.startswith("f") for r in rows):
                        return rows
            return None
        rows = until(long_list, 30, "the long folder's list with its rows")
        for r in rows:
            self.assertEqual(r.getRole(), a.ROLE_LIST_ITEM, r.name)
            self.assertTrue(r.getState().contains(a.STATE_VISIBLE), r.name)
        self.assertEqual(len({r.name for r in rows}), len(rows))
        # The other display's two files: two rows.
        self.list_told("work", ["a.txt", "b.txt", "many"])
        # Going from the long folder to a short one in the same display leaves no pooled rows in its list.
        self.send("go", self.work)
        self.list_told("work", ["a.txt", "b.txt", "many"])
        lists = [l for l in self.shown_lists() if l.name.endswith("work")]
        self.assertEqual(len(lists), 2, [l.name for l in self.shown_lists()])
        for lst in lists:
            self.assertEqual(sorted(r.name for r in self.rows_of(lst)), ["a.txt", "b.txt", "many"])
        # Every view of the display: its list has the three rows, and no row of another view.
        for digit in ("2", "3", "4", "1"):
            self.key(f"ctrl+shift+{digit}")
            self.list_told("work", ["a.txt", "b.txt", "many"])

    def test_rows_taken_again_from_the_pool_are_told_to_a_reader_that_keeps_the_children(self):
        """A reader that keeps each list's children as the events it hears tell them (a screen reader's
        cache): a folder left and entered again, its rows taken again from those the view keeps for
        later, has the rows it shows among the list's children, none it keeps hidden."""
        from gi.repository import Atspi
        # What a screen reader listens to, so that the program tells it.
        self.listen(*self.FOCUS_EVENTS, "object:property-change", "object:state-changed")
        self.home.start_ready(self.many, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.app.set_cache_mask(Atspi.Cache.DEFAULT)
        lst = self.list_told("many", [f"f{i:02}.txt" for i in range(55)], partial=True, heard=True)
        names = sorted(r.name for r in self.rows_of(lst))
        for _ in range(2):
            self.assertEqual(self.send("go", self.work).returncode, 0)
            self.list_told("work", ["a.txt", "b.txt", "many"], heard=True)
            self.assertEqual(self.send("go", self.many).returncode, 0)
            self.list_told("many", names, heard=True)

    def told_after(self, what, *keys, typed=None):
        """Presses the keys (types `typed` and Return after them, when given): a focus event then
        names an element of the file list that has the keyboard, shown."""
        a = self.pyatspi
        mark = len(self.heard)
        self.key(*keys)
        if typed is not None:
            field = self.focused_text(what="the Go to path field")
            # The field is named for what it asks.
            self.assertEqual(field.name, "Go to path")
            self.key("ctrl+a")
            self.x.xdotool("type", "--delay", "40", typed)
            until(lambda: field.queryText().getText(0, -1) == typed, 30, "the whole path typed")
            mark = len(self.heard)
            self.key("Return")
        try:
            return self.heard_event(lambda e: e.focus() and e.role in (a.ROLE_LIST, a.ROLE_LIST_ITEM) and not e.gone
                                    and a.STATE_SHOWING in e.states, f"a focus event for the list after {what}", 30,
                                    mark)
        except AssertionError:
            self.fail(f"no focus event for the list after {what}; heard {[e for e in self.heard[mark:] if e.focus()]}; held {[(n.getRole(), n.name) for n in self.holding()]}")

    def test_each_key_that_shows_another_folder_or_tab_tells_the_keyboard(self):
        a = self.pyatspi
        self.start_heard(self.work, "--second", self.other)
        until(lambda: any(n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()), 30,
              "the file list with the keyboard")
        # Down to the folder "many", Return: the new folder's list (or its current row) is told.
        self.key("Home")
        until(lambda: self.selected_names() == ["many"], 30, "many selected")
        e = self.told_after("Return into a folder", "Return")
        self.assertTrue(e.name.endswith("many") or e.name.startswith("f"), e)
        # Back, Up and Forward.
        self.told_after("Back", "alt+Left")
        self.told_after("Forward", "alt+Right")
        self.told_after("Up", "BackSpace")
        # Go to path.
        e = self.told_after("Go to path", "ctrl+g", typed=self.many)
        self.assertTrue(e.name.endswith("many") or e.name.startswith("f"), e)
        # A new tab, the next tab, closing a tab.
        self.told_after("a new tab", "ctrl+t")
        self.told_after("the next tab", "ctrl+Tab")
        self.told_after("closing a tab", "ctrl+w")
        # F6: back to one display, then two again; the list keeps the keyboard and is told.
        e = self.told_after("F6 to one display", "F6")
        self.assertTrue(e.name == "many" or e.name.startswith("f"), e)
        e = self.told_after("F6 to two displays", "F6")
        until(lambda: e.name in [n.name for n in self.holding()], 30, f"{e} holding the keyboard")


class ButtonsGreyedOut(AccessTest):
    screen_size = "1400x900"

    def test_the_keyboard_stays_in_the_window_when_synchronize_greys_out(self):
        a = self.pyatspi
        # Three files only on the left, to be copied to the right.
        left, right = self.home.path("home", "l"), self.home.path("home", "r")
        files(left, ["same.txt", "new0.png", "new1.png", "new2.png"])
        files(right, ["same.txt"])
        self.home.start_ready(left, "--second", right, "--demo", "sync", env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        # The demo compares as the window comes up; Synchronize is then offered.
        self.matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Synchronize"
                               and n.getState().contains(a.STATE_SENSITIVE) and n.getState().contains(a.STATE_SHOWING)
                               and self.extents(n).y > 450, "the Synchronize button offered", 60)
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Synchronize"
                       and self.extents(n).y > 450, "the Synchronize button")
        self.x.xdotool("key", "--delay", "60", "space")
        until(lambda: os.path.exists(os.path.join(right, "new2.png")), 60, "the copies on the right")
        # While the job runs and after, the button greys out: the keyboard is still with a control
        # of the window, and Tab moves it on from there.
        held = until(lambda: [n for n in self.holding() if n.getRole() != a.ROLE_PANEL], 30,
                     "a control of the window with the keyboard")
        self.assertTrue(held, held)
        # It stays in the tool band beside the button (not thrown to the toolbar at the window's top).
        for n in held:
            self.assertGreater(self.extents(n).y, 450, (n.getRoleName(), n.name))


class DeleteLeavesARow(AccessTest):
    screen_size = "1400x900"

    def test_the_row_that_takes_a_deleted_ones_place_is_selected(self):
        a = self.pyatspi
        work = self.home.path("home", "work")
        files(work, ["a.txt", "b.txt", "c.txt"])
        self.home.start_ready(work, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        until(lambda: any(n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()), 30,
              "the file list with the keyboard")
        self.send("select", "b.txt")
        until(lambda: self.selected_names() == ["b.txt"], 30, "b.txt selected")
        self.x.xdotool("key", "--delay", "60", "Delete")
        self.named("Move \u201cb.txt\u201d to the Recycle Bin?", 30)
        self.x.xdotool("key", "--delay", "60", "Return")
        until(lambda: sorted(os.listdir(work)) == ["a.txt", "c.txt"], 30, "b.txt moved away")
        # The row after it is current and selected: the next key acts on it.
        until(lambda: self.selected_names() == ["c.txt"], 30, "c.txt selected")
        self.matching(lambda n: n.getRole() == a.ROLE_LIST_ITEM and n.name == "c.txt"
                      and n.getState().contains(a.STATE_FOCUSED) and n.getState().contains(a.STATE_SELECTED),
                      "c.txt with the ring and selected", 30)
        # Shift+Delete asks about it.
        self.x.xdotool("key", "--delay", "60", "shift+Delete")
        self.named("Permanently delete \u201cc.txt\u201d?", 30)
        self.x.xdotool("key", "--delay", "60", "Escape")


class CombosTell(AccessTest):
    screen_size = "1400x900"

    def test_a_combo_box_tells_its_value(self):
        a = self.pyatspi
        left, right = self.home.path("home", "l"), self.home.path("home", "r")
        files(left, ["same.txt"])
        files(right, ["same.txt"])
        self.home.start_ready(left, "--second", right, "--demo", "sync", env=self.env)
        self.find_app()
        self.focus_main_window()

        def combos():
            found = self.all_matching(lambda n: n.getRole() == a.ROLE_COMBO_BOX and n.getState().contains(a.STATE_SHOWING))
            return found if found else None
        shown = until(combos, 60, "the Synchronize panel's combo boxes")
        for combo in shown:
            values = [combo.getChildAtIndex(i).name for i in range(combo.childCount)
                      if combo.getChildAtIndex(i).getRole() == a.ROLE_LABEL]
            self.assertTrue(values and values[0], f"{combo.name}: no value shown")
            self.assertEqual(combo.description, values[0], combo.name)


class TreeRowsTell(AccessTest):
    screen_size = "1400x900"

    def test_a_tree_row_tells_it_expanded_and_collapsed(self):
        a = self.pyatspi
        work = self.home.path("home", "work")
        files(os.path.join(work, "sub"), ["deep.txt"])
        self.listen(*self.FOCUS_EVENTS, "object:state-changed:expanded")
        self.home.start_ready(work, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        until(lambda: any(n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()), 30,
              "the file list with the keyboard")
        mark = len(self.heard)
        self.x.xdotool("key", "--delay", "60", "Tab")
        self.heard_event(lambda e: e.focus() and e.role == a.ROLE_TREE_ITEM and e.name == "work", "the tree's row work",
                         30, mark)
        row = self.matching(lambda n: n.getRole() == a.ROLE_TREE_ITEM and n.name == "work"
                            and n.getState().contains(a.STATE_FOCUSED), "the tree's row work with the keyboard")
        expanded = row.getState().contains(a.STATE_EXPANDED)
        for key in (("Left", "Right") if expanded else ("Right", "Left")):
            mark = len(self.heard)
            self.x.xdotool("key", "--delay", "60", key)
            want = 1 if key == "Right" else 0
            self.heard_event(lambda e: e.type == "object:state-changed:expanded" and e.detail1 == want
                             and e.role == a.ROLE_TREE_ITEM and e.name == "work",
                             f"work told {'expanded' if want else 'collapsed'}", 30, mark)
            until(lambda: row.getState().contains(a.STATE_EXPANDED) == bool(want), 30, "the row's state read")


if __name__ == "__main__":
    main_on_a_private_bus()
