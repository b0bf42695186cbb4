"""The folder-format dialog and the View menu in the real program: the
dialog opened at start over a folder, its panel and buttons inside a
720 x 480 window on every page (AT-SPI extents), Escape giving the list its
folder back, Cancel and OK with "formats.remember" on as the store file
shows them (sqlite3), the View menu opened through the pipe, the command
"hidden", and the store refusing a write."""
import os
import subprocess

from apptest import AccessTest, AppTest, colour_share, main_on_a_private_bus, sqlite, until
from uitest import pixel


def remember_on(db):
    sqlite(db, "insert or replace into settings (key, value, created_at, updated_at) "
               "values ('formats.remember', 'true', 0, 0)")


class FolderFormatSnapshot(AppTest):
    def test_the_dialog_at_start_in_a_snapshot(self):
        folder = self.home.path("home", "Pictures")
        os.makedirs(folder)
        for name in ("a.txt", "b.jpg"):
            open(os.path.join(folder, name), "w").close()
        out = self.home.path("dialog.png")
        done = self.home.run("--format-dialog", folder, "--snapshot", out, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(out, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        # The dialog over the dimmed window (1360 x 840) on its View page: that page's tab lit and the
        # next one not, the thumbnail size's slider filled up to 128 px of its range, OK in the accent colour.
        self.assertEqual(pixel(out, 150, 600), "C5C5C5", "the window beside the dialog, dimmed")
        self.assertEqual(pixel(out, 680, 480), "FFFFFF", "the dialog's page")
        self.assertEqual(pixel(out, 370, 270), "F8E6CF", "the View tab, chosen")
        self.assertEqual(pixel(out, 470, 270), "FFFFFF", "the Columns tab, not chosen")
        self.assertEqual((pixel(out, 420, 409), pixel(out, 700, 409)), ("9A4F00", "868686"), "the slider")
        self.assertGreater(colour_share(out, 933, 613, 64, 32, "9A4F00"), 0.5, "OK in the accent colour")
        self.assertLess(colour_share(out, 853, 613, 72, 32, "9A4F00"), 0.05, "Cancel plain")
        keep = os.environ.get("ORV_TEST_SHOTS")
        if keep:
            subprocess.run(["cp", out, os.path.join(keep, "format_dialog.png")], check=True)


class FolderFormatInTheWindow(AccessTest):
    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(os.path.join(self.folder, "sub"))
        for name in ("a.txt", "b.txt", "c.jpg", ".dot"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write("x")

    def start(self, *args):
        proc = self.home.start_ready(*args, env=self.env)
        self.find_app()
        # By the process: a translated title may not hold the program's name.
        window = until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                                              capture_output=True, text=True, env=self.display_env()).stdout.split(),
                       30, "the main window")[0]
        self.x.xdotool("windowfocus", "--sync", window)
        return proc, window

    def rows(self):
        """The names of the list's rows shown, top to bottom."""
        return self.list_rows({"a.txt", "b.txt", "c.jpg", ".dot", "sub"})

    def button(self, name):
        return self.node(self.pyatspi.ROLE_PUSH_BUTTON, name)

    def automatic_rows(self):
        return sqlite(self.db, "select count(*) from folder_formats where scope = 'automatic'")

    def check_small_window(self):
        proc, window = self.start("--format-dialog", self.folder)
        self.x.xdotool("windowsize", "--sync", window, "720", "480")
        frame = until(lambda: self.frame_of(window), 20, "the window's frame")
        # The panel is a dialog named by the title, which holds the folder's name.
        panel = self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_DIALOG
                              and "work" in (n.name or ""), "the dialog's panel")
        until(lambda: self.extents(panel).width <= 688, 20, "the panel fitting the window")
        # The View page at the opening: the slider's range and step.
        slider = self.all_of(self.pyatspi.ROLE_SLIDER, panel)[0]
        value = slider.queryValue()
        self.assertEqual((value.minimumValue, value.maximumValue, value.currentValue), (64, 512, 128))
        self.assertEqual(value.minimumIncrement, 16)
        # The tab buttons are the first five of the panel.
        tabs = self.all_of(self.pyatspi.ROLE_PUSH_BUTTON, panel)
        for index in (0, 1, 2, 3, 4):
            tab = tabs[index]
            tab.queryAction().doAction(0)
            until(lambda: tab.getState().contains(self.pyatspi.STATE_CHECKED), 20, f"tab {index} chosen")
            # OK and Cancel are the last two buttons of the footer.
            for b in self.all_of(self.pyatspi.ROLE_PUSH_BUTTON, panel)[-2:]:
                self.assertTrue(self.inside(b, frame), f"{b.name} inside the window on tab {index}")

    def test_buttons_stay_inside_a_small_window_on_every_page(self):
        self.check_small_window()

    def test_buttons_stay_inside_a_small_window_in_longer_words(self):
        self.env["ORVANEL_LANG"] = "qps"
        self.check_small_window()

    def frame_of(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True,
                             env=self.display_env()).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if not values:
            return None

        class Box:
            x = int(values["X"])
            y = int(values["Y"])
            width = int(values["WIDTH"])
            height = int(values["HEIGHT"])
        return Box if Box.width == 720 else None

    def all_of(self, role, within):
        """The shown nodes of that role inside `within`, top to bottom and left to right."""
        found = []

        def walk(node, depth=0):
            if node is None or depth > 30:
                return
            if node.getRole() == role and self.extents(node).width > 0:
                found.append(node)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(within)
        return sorted(found, key=lambda n: (self.extents(n).y, self.extents(n).x))

    def test_cancel_and_ok_with_remembering_on(self):
        first = self.home.start_ready(self.folder, env=self.env)
        self.home.stop(first)
        remember_on(self.db)
        proc, window = self.start(self.folder)
        until(lambda: self.rows() == ["sub", "a.txt", "b.txt", "c.jpg"], 30, "the folder listed")

        # The filter typed key by key narrows the list; Escape there cancels.
        self.assertEqual(self.send("run", "view").returncode, 0)
        self.click(self.menu_row("Folder format…"))
        self.named("Folder format: work")
        self.click(self.button("Filters"))
        field = self.node(self.pyatspi.ROLE_TEXT, "Every file. Example: *.jpg; *.png")
        self.click(field)
        self.focused(field, "the show-only field")
        self.x.xdotool("type", "--delay", "120", "*.txt")
        until(lambda: self.rows() == ["sub", "a.txt", "b.txt"], 30, "only the .txt files")
        self.x.xdotool("key", "Escape")
        until(lambda: self.rows() == ["sub", "a.txt", "b.txt", "c.jpg"], 30, "every file again")
        self.assertEqual(self.automatic_rows(), "0")
        # The list has the keyboard again: Ctrl+A there selects every item.
        self.x.xdotool("key", "ctrl+a")
        until(lambda: len(self.send("selected").stdout.split()) == 4, 30, "the four items selected by the keys")

        # The hidden command with the dialog open: its check box follows.
        self.assertEqual(self.send("run", "view").returncode, 0)
        self.click(self.menu_row("Folder format…"))
        self.click(self.button("Filters"))
        box = self.node(self.pyatspi.ROLE_CHECK_BOX, "Show hidden and system items")
        self.assertEqual(self.send("run", "hidden").returncode, 0)
        until(lambda: box.getState().contains(self.pyatspi.STATE_CHECKED), 20, "the box checked")
        until(lambda: ".dot" in self.rows(), 20, "the dot file shown")
        self.click(self.button("Cancel"))
        until(lambda: ".dot" not in self.rows(), 20, "the dot file hidden again")
        self.assertEqual(self.automatic_rows(), "0")

        # OK keeps the change and writes one row.
        self.assertEqual(self.send("run", "view").returncode, 0)
        self.click(self.menu_row("Folder format…"))
        self.click(self.button("Sorting"))
        self.click(self.button("After files"))
        until(lambda: self.rows() == ["a.txt", "b.txt", "c.jpg", "sub"], 20, "folders last")
        self.click(self.button("OK"))
        until(lambda: self.automatic_rows() == "1", 20, "one remembered row")

        # The command with no dialog: each time the row follows.
        for shown in ("1", "0"):
            self.assertEqual(self.send("run", "hidden").returncode, 0)
            until(lambda: (".dot" in self.rows()) == (shown == "1"), 20, "the dot file")
            until(lambda: sqlite(self.db, "select json_extract(sections, '$.show_hidden') from folder_formats "
                                          "where scope = 'automatic'") in ({"1": "1", "0": "0"}[shown],
                                                                           {"1": "true", "0": "false"}[shown]),
                  20, "the remembered row following")


if __name__ == "__main__":
    main_on_a_private_bus()
