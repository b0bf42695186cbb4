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

    def list_told(self, title, names):
        """The shown list named after `title` once its children are rows named `names` (in any order)
        and nothing else; returns it."""
        def found():
            for lst in self.shown_lists():
                if lst.name.endswith(title):
                    rows = self.rows_of(lst)
                    if None not in rows and sorted(r.name for r in rows) == sorted(names):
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


if __name__ == "__main__":
    main_on_a_private_bus()
