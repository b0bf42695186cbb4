"""A display's list exported in the real program under a private X server, as
a user does it with the mouse: the background menu's "Export the list" and
the item menu's "Export the list of these…" open the export menu, whose
"Copy the list" puts tab-separated text on the X clipboard (read with xclip)
and whose "Save as CSV…" and "Save as text…" write through the window's own
file chooser (the private session has no desktop file dialog); Python's csv
module reads the CSV back. Rows are found through AT-SPI on a private D-Bus
session."""
import csv
import os
import subprocess

from apptest import AccessTest, main_on_a_private_bus, uitest, until

NAMES = [f"f{i:02}.txt" for i in range(1, 13)]
SPREADSHEET = "with tabs between the columns, ready to paste into a spreadsheet"


class ListExportInTheWindow(AccessTest):
    tools = ("xclip",)

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)
        for i, n in enumerate(NAMES):
            with open(os.path.join(self.folder, n), "w") as f:
                f.write("x" * (i + 1))

    def place(self, name):
        """Where an item's row is now (a notice above the list moves it down)."""
        return self.extents(self.named(name))

    def click_name(self, name, button=1, modifier=None):
        e = self.place(name)
        self.click_at(e.x + e.width // 2, e.y + e.height // 2, button=button, modifier=modifier)

    def selected(self):
        text = self.send("selected").stdout.rstrip("\n")
        return sorted(p.split("/")[-1] for p in text.split("\n")) if text else []

    def choose(self, *rows):
        """Clicks each row in turn, each in the menu the one before opened."""
        for name in rows:
            self.click(self.menu_row(name))

    def background_menu(self):
        """A right click on the list's free space, below its last row."""
        last = self.place(NAMES[-1])
        self.click_at(last.x + last.width // 2, last.y + last.height + 60, button=3)

    def notice(self, title, message):
        """Waits for the notice, then dismisses it, so that the list below stays put."""
        text = f"{title}. {message}"
        bar = self.named(text, timeout=30.0)
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Dismiss", within=self.extents(bar)))
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == text) is None, 20, f"{title!r} dismissed")

    def save_through_the_chooser(self, typed):
        name = self.node(self.pyatspi.ROLE_TEXT, "File name", timeout=30.0)
        until(lambda: name.getState().contains(self.pyatspi.STATE_FOCUSED), 20, "the name field focused")
        # The suggested name is selected: typing replaces it.
        self.x.xdotool("type", "--delay", "30", typed)
        self.x.xdotool("key", "Return")

    def test_copy_and_save_from_the_menus(self):
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.named(NAMES[-1], timeout=30.0)

        # The background menu, with one item selected: the whole list goes.
        self.click_name("f03.txt")
        until(lambda: self.selected() == ["f03.txt"], 10, "f03.txt selected")
        self.background_menu()
        self.choose("Export the list", "Copy the list")
        self.notice("List copied", f"All 12 items, {SPREADSHEET}")
        text = until(lambda: (lambda t: t if t.count("\n") == 13 else None)(self.clipboard()), 60,
                     "the list on the clipboard")
        lines = text.split("\r\n")
        self.assertEqual(lines[-1], "", "every line ends with CR LF")
        self.assertTrue(lines[0].startswith("Name\t"), lines[0])
        self.assertEqual([line.split("\t")[0] for line in lines[1:-1]], NAMES)
        columns = lines[0].count("\t")
        self.assertTrue(all(line.count("\t") == columns for line in lines[1:-1]))

        # Two selected: the item menu's row takes those two only.
        self.click_name("f02.txt")
        self.click_name("f05.txt", modifier="ctrl")
        until(lambda: self.selected() == ["f02.txt", "f05.txt"], 10, "two selected")
        self.click_name("f05.txt", button=3)
        self.choose("Export the list of these…", "Copy the list")
        self.notice("List copied", f"The selected 2 items, {SPREADSHEET}")
        text = until(lambda: (lambda t: t if t.count("\n") == 3 else None)(self.clipboard()), 60,
                     "the two rows on the clipboard")
        self.assertEqual([line.split("\t")[0] for line in text.split("\r\n")[1:-1]], ["f02.txt", "f05.txt"])

        # Saved as CSV through the chooser: the byte-order mark, CR LF, the list's header and names.
        self.click_name("f03.txt")
        until(lambda: self.selected() == ["f03.txt"], 10, "one selected again")
        self.background_menu()
        self.choose("Export the list", "Save as CSV…")
        target = self.home.path("home", "listing.csv")
        self.save_through_the_chooser(target)
        until(lambda: os.path.exists(target), 20, "the CSV saved")
        self.notice("List saved", "All 12 items in listing.csv")
        with open(target, "rb") as f:
            raw = f.read()
        self.assertTrue(raw.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
        self.assertTrue(raw.endswith(b"\r\n"))
        self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))
        with open(target, newline="", encoding="utf-8-sig") as f:
            rows = list(csv.reader(f))
        self.assertEqual(rows[0][:2], ["Name", "Date modified"])
        self.assertEqual([r[0] for r in rows[1:]], NAMES)
        self.assertTrue(all(len(r) == len(rows[0]) for r in rows))

        # Saved as text: the header, a rule of hyphens under it, a line per item.
        self.background_menu()
        self.choose("Export the list", "Save as text…")
        aligned = self.home.path("home", "listing.txt")
        self.save_through_the_chooser(aligned)
        until(lambda: os.path.exists(aligned), 20, "the text saved")
        with open(aligned, encoding="utf-8", newline="") as f:
            lines = f.read().split("\r\n")
        self.assertTrue(lines[0].startswith("Name "), lines[0])
        self.assertEqual(set(lines[1]) - {" "}, {"-"})
        self.assertEqual([line.split(" ")[0] for line in lines[2:-1]], NAMES)
        self.assertTrue(all(line == line.rstrip(" ") for line in lines))
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
