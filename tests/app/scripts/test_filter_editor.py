"""The filter editor in the real program under a private X server: the
background menu's Select › "With a filter…" opens it on one blank
"Name matches" line, typing "*.txt" and Enter selects the three text files
(read back through the pipe) and keeps it open, "Select" closes it and keeps
the rule in the store's filter.select; a filter saved as "Big" appears in
the store's filters and "BIG" replaces it; Escape closes the editor once and
gives the file list the keyboard, also after one of its choosers' menus
was used. Its choosers and buttons are found by
their names through AT-SPI on a private D-Bus session. The demo scene
"filter" is pictured with --snapshot."""
import json
import os
import subprocess

from apptest import AccessTest, AppTest, colour_share, main_on_a_private_bus, sqlite, uitest, until

NAMES = ["a.txt", "b.txt", "c.txt", "d.jpg", "e.jpg", "f.png", "g.log", "h.md", "i.csv", "j.bin"]


def fill(folder):
    os.makedirs(folder, exist_ok=True)
    for n in NAMES:
        with open(os.path.join(folder, n), "w") as f:
            f.write(n)


class FilterEditorInTheWindow(AccessTest):
    screen_size = "1400x900"

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        fill(self.folder)

    def selected(self):
        text = self.send("selected").stdout.rstrip("\n")
        return sorted(p.split("/")[-1] for p in text.split("\n")) if text else []

    def open_editor(self):
        last = self.extents(self.named("j.bin"))
        self.click_at(last.x + 40, last.y + last.height + 120, button=3)
        self.click(self.menu_row("Select"))
        self.click(self.menu_row("With a filter…"))
        return self.node(self.pyatspi.ROLE_COMBO_BOX, "Saved filters")

    def test_select_save_and_escape(self):
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.open_editor()
        a = self.pyatspi
        # The names assistive technology reads.
        for role, name in [(a.ROLE_COMBO_BOX, "All or any"), (a.ROLE_COMBO_BOX, "What to test"),
                           (a.ROLE_COMBO_BOX, "How"), (a.ROLE_CHECK_BOX, "Not"),
                           (a.ROLE_PUSH_BUTTON, "Remove this line"), (a.ROLE_TEXT, "Name to save it as")]:
            self.node(role, name)
        self.named("Type a value")
        # "Select" does nothing while the line has no value.
        accept = self.node(a.ROLE_PUSH_BUTTON, "Select")
        self.click(accept)
        self.node(a.ROLE_COMBO_BOX, "Saved filters")
        self.assertEqual(self.selected(), [])

        # Enter in the value box tries the rule and keeps the editor.
        self.click(self.node(a.ROLE_TEXT, "Name matches"))
        self.x.xdotool("type", "--delay", "60", "*.txt")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Type a value") is None, 10,
              "the line's message gone")
        self.x.xdotool("key", "Return")
        self.named("Selected 3 of 10 items here")
        self.assertEqual(self.selected(), ["a.txt", "b.txt", "c.txt"])

        # Saved as "Big", then "BIG" replaces the same row.
        self.click(self.node(a.ROLE_TEXT, "Name to save it as"))
        self.x.xdotool("type", "--delay", "60", "Big")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Save"))
        self.named("Saved as Big.")
        self.node(a.ROLE_PUSH_BUTTON, "Delete")
        rows = sqlite(self.db, "SELECT id || '|' || name FROM filters")
        self.assertEqual(rows.split("|")[1], "Big")
        self.click(self.node(a.ROLE_TEXT, "Name to save it as"))
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "60", "BIG")
        self.x.xdotool("key", "Return")
        self.named("Saved as BIG.")
        self.assertEqual(sqlite(self.db, "SELECT id || '|' || name FROM filters"), rows.split("|")[0] + "|BIG")

        # "Select" closes it with the notice and stores the rule.
        self.click(accept)
        self.named("Selected 3 of 10 items here")
        until(lambda: sqlite(self.db, "SELECT value FROM settings WHERE key = 'filter.select'") != "", 10,
              "filter.select stored")
        rule = json.loads(sqlite(self.db, "SELECT value FROM settings WHERE key = 'filter.select'"))
        self.assertEqual([c["value"] for c in rule["clauses"]], ["*.txt"])

        # The next opening starts from it; Escape closes once and the list has the keyboard.
        self.open_editor()
        self.node(a.ROLE_TEXT, "Name matches")
        self.x.xdotool("key", "Escape")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Saved filters") is None, 10,
              "the editor closed")
        self.assertEqual(self.selected(), ["a.txt", "b.txt", "c.txt"])
        self.x.xdotool("key", "ctrl+a")
        until(lambda: len(self.selected()) == 10, 10, "Ctrl+A reaching the file list")


    def test_escape_closes_it_after_a_chooser_menu(self):
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        a = self.pyatspi

        def escape_closes():
            self.x.xdotool("key", "Escape")
            until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Saved filters") is None, 10,
                  "the editor closed by Escape")

        # A row chosen in a line's chooser: the keyboard is back in the editor.
        self.open_editor()
        self.click(self.node(a.ROLE_COMBO_BOX, "What to test"))
        self.click(self.menu_row("Size"))
        self.node(a.ROLE_COMBO_BOX, "What to test")
        self.named("Size")
        escape_closes()
        # A chooser's menu closed with Escape: the next Escape closes the editor.
        self.open_editor()
        self.click(self.node(a.ROLE_COMBO_BOX, "All or any"))
        self.menu_row("any line")
        self.x.xdotool("key", "Escape")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "any line") is None, 10, "the menu closed")
        self.node(a.ROLE_COMBO_BOX, "Saved filters")
        escape_closes()
        # The file list has the keyboard again.
        self.x.xdotool("key", "ctrl+a")
        until(lambda: len(self.selected()) == 10, 10, "Ctrl+A reaching the file list")

    def test_panel_in_a_small_window(self):
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        # Opened in the big window, the editor follows the window down to 720 x 480.
        self.open_editor()
        self.x.xdotool("windowsize", "--sync", window, "720", "480")
        a = self.pyatspi
        def geometry():
            out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                                 text=True, env=self.display_env()).stdout
            return dict(line.split("=", 1) for line in out.split())
        until(lambda: geometry().get("WIDTH") == "720" and geometry().get("HEIGHT") == "480", 20, "720 x 480")
        g = geometry()
        frame_x, frame_y = int(g["X"]), int(g["Y"])
        until(lambda: self.extents(self.node(a.ROLE_DIALOG, "Select with a filter")).width == 688, 20, "the panel")
        panel = self.extents(self.node(a.ROLE_DIALOG, "Select with a filter"))
        self.assertEqual((panel.width, panel.height), (688, 448))
        self.assertEqual((panel.x - frame_x, panel.y - frame_y), (16, 16))

        def right_edges():
            accept = self.extents(self.node(a.ROLE_PUSH_BUTTON, "Select"))
            cancel = self.extents(self.node(a.ROLE_PUSH_BUTTON, "Cancel"))
            # Extents come in whole pixels of widths that are fractions of one.
            self.assertAlmostEqual(accept.x + accept.width, panel.x + panel.width - 24, delta=1)
            self.assertAlmostEqual(cancel.x + cancel.width, accept.x - 8, delta=1)
        right_edges()
        # With "Delete" after a save they stay where they were.
        self.click(self.node(a.ROLE_TEXT, "Name matches"))
        self.x.xdotool("type", "--delay", "60", "*.md")
        self.click(self.node(a.ROLE_TEXT, "Name to save it as"))
        self.x.xdotool("type", "--delay", "60", "Notes")
        self.x.xdotool("key", "Return")
        self.node(a.ROLE_PUSH_BUTTON, "Delete")
        right_edges()


class FilterScenes(AppTest):
    def test_demo_snapshot(self):
        folder = self.home.path("home", "photos")
        fill(folder)
        png = self.home.path("filter.png")
        done = self.home.run(folder, "--demo", "filter", "--snapshot", png, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.getsize(png) > 0)
        # The editor over the dimmed window (1360 x 840): its three lines, each with its white value field and
        # nothing below the third, and its accent button, Select, at the bottom right.
        self.assertEqual(uitest.pixel(png, 150, 600), "C5C5C5", "the window beside the editor, dimmed")
        self.assertEqual(uitest.pixel(png, 680, 200), "FFFFFF", "the editor's title bar")
        for y in (292, 332, 372):
            self.assertEqual(uitest.pixel(png, 870, y), "FFFFFF", f"the value field of the line at y {y}")
        self.assertEqual(uitest.pixel(png, 870, 412), "F9F9F9", "no fourth line")
        self.assertGreater(colour_share(png, 963, 633, 72, 30, "9A4F00"), 0.5, "Select in the accent colour")
        self.assertLess(colour_share(png, 884, 633, 70, 30, "9A4F00"), 0.05, "Cancel plain")


if __name__ == "__main__":
    main_on_a_private_bus()
