"""Tips that go when their control can't be seen where they point: the real
program under a private X server, read through AT-SPI on a private D-Bus
session, the pointer moved with xdotool.

A toolbar button's tooltip goes when Customize drags the button off the
toolbar; the folder aliases panel's Remove tooltip goes with the panel
(Escape) and is not over the menus opened after it; the Back up… tooltip
never shows over the file chooser its click opened; a file row's item tip
goes when the quick peek opens over it; and no tip opens under a pointer that has only rested where
the window appeared. Every kind of button with a tooltip shows it once the
pointer rests on it: the display toolbar's, a bar button, a push button."""
import sys
import time

try:
    from Xlib import display as xdisplay
except ImportError:
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import display as xdisplay

from apptest import main_on_a_private_bus, sqlite, until
from test_texts_fit import WindowTexts


class TipsGo(WindowTexts):
    def setUp(self):
        super().setUp()
        self.start()

    def start(self):
        self.start_in("en")
        until(lambda: self.row("b.txt"), 60, "the folder listed")

    # ---- reading the window ----

    def showing(self, n):
        return n.getState().contains(self.a.STATE_SHOWING)

    def texts_shown(self, text):
        """The shown labels that read `text` exactly (a tooltip is one)."""
        return self.all_nodes(lambda n: n.getRole() == self.a.ROLE_LABEL and n.name == text and self.showing(n))

    def button(self, name, within=None):
        return until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_PUSH_BUTTON and n.name == name
                                       and self.showing(n) and (within is None or self.inside(n, within))),
                     30, f"the button {name!r}")

    def panel(self, name):
        return self.find(lambda n: n.getRole() == self.a.ROLE_PANEL and n.name == name and self.showing(n))

    def row(self, name):
        return self.find(lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and n.name == name and self.showing(n))

    def rest_on(self, node):
        e = self.extents(node)
        self.x.xdotool("mousemove", "--sync", str(e.x + e.width // 2), str(e.y + e.height // 2))

    def tip_shows(self, text, what):
        until(lambda: self.texts_shown(text), 30, f"the tip {text!r} of {what}")

    def tip_stays_away(self, text, seconds, what):
        """The tip isn't shown at any look during `seconds` (a tip comes 600 ms after the pointer rests)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.assertEqual(self.texts_shown(text), [], f"the tip {text!r} shows {what}")
            time.sleep(0.1)

    def send(self, *words):
        done = self.home.run("--send", *words, env=self.lang_env)
        self.assertEqual(done.returncode, 0, done.stderr)

    # ---- the tips ----

    def test_a_dragged_off_toolbar_buttons_tooltip_goes(self):
        self.send("run", "customize")
        until(lambda: self.panel("Customize"), 30, "Customize open")
        bar = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_TOOL_BAR and self.showing(n)), 30,
                    "the toolbar")
        find = self.button("Find", within=self.extents(bar))
        tip = "Find files by name, date, size or text (Ctrl+F)"
        self.rest_on(find)
        self.tip_shows(tip, "Find")
        # Dragged down onto the file list and let go there: the button leaves the toolbar.
        e = self.extents(find)
        self.x.xdotool("mousedown", "1")
        for step in range(1, 9):
            self.x.xdotool("mousemove", "--sync", str(e.x + e.width // 2 + 10 * step), str(e.y + 30 * step))
        self.x.xdotool("mouseup", "1")
        until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_PUSH_BUTTON and n.name == "Find" and
                                self.showing(n) and self.inside(n, self.extents(bar))) is None, 30,
              "Find off the toolbar")
        until(lambda: not self.texts_shown(tip), 10, "its tooltip gone")

    def test_the_alias_remove_tooltip_goes_with_its_panel(self):
        # An alias of the user's own, which has a Remove button.
        self.home.stop(self.proc)
        self.proc = None
        sqlite(self.db, "INSERT INTO aliases (name, target, builtin, created_at, updated_at) "
                        "VALUES ('work', 'C:\\work', 0, 1, 1)")
        self.start()
        self.click(self.button("Recent folders"))
        self.click(self.menu_row("Folder aliases…"))
        until(lambda: self.panel("Folder aliases"), 30, "the folder aliases panel")
        self.rest_on(self.button("Remove"))
        shown = "Remove /work"
        self.tip_shows(shown, "Remove")
        self.x.xdotool("key", "Escape")
        until(lambda: self.panel("Folder aliases") is None, 30, "the panel closed by Escape")
        until(lambda: not self.texts_shown(shown), 10, "the Remove tooltip gone with the panel")
        # Not over a menu opened later either.
        self.send("run", "customize")
        until(lambda: self.panel("Customize"), 30, "Customize open")
        self.tip_stays_away(shown, 1.5, "over Customize")

    def test_the_back_up_tooltip_never_shows_over_the_file_chooser(self):
        self.send("run", "prefs")
        back_up = self.button("Back up…")
        tip = "Save all your settings, toolbars, hotkeys, themes, favorites and formats to a file"
        self.rest_on(back_up)
        self.tip_shows(tip, "Back up…")
        self.click(back_up)
        until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LABEL and n.name == "Back up Orvanel"
                                and self.showing(n)), 30, "the file chooser")
        # The pointer rests where the button was, under the chooser.
        self.tip_stays_away(tip, 2.0, "over the file chooser")
        self.x.xdotool("key", "Escape")

    def test_an_item_tip_goes_when_the_quick_peek_opens(self):
        self.click(self.row("b.txt"))
        self.rest_on(self.row("b.txt"))
        until(lambda: self.panel("Info tip"), 30, "the item tip of b.txt")
        self.x.xdotool("key", "space")
        until(lambda: self.panel("Quick peek"), 30, "the quick peek")
        until(lambda: self.panel("Info tip") is None, 10, "the item tip gone under the peek")
        # And it doesn't come back while the peek is over the row.
        end = time.monotonic() + 1.5
        while time.monotonic() < end:
            self.assertIsNone(self.panel("Info tip"), "the item tip came back over the peek")
            time.sleep(0.1)
        self.x.xdotool("key", "Escape")

    def test_every_kind_of_button_shows_its_tip(self):
        """In English and in German: the display toolbar's buttons (Back disabled, with nothing to go back
        to), a bar button and a push button of the filter bar. A button without a text is named by its
        tip."""
        nav = {
            "en": ["Back (Alt+Left). Right-click for history", "Up one level (Alt+Up)", "Refresh (F5)",
                   "Recent folders"],
            "de": ["Zurück (Alt+Left). Rechtsklick für den Verlauf", "Eine Ebene höher (Alt+Up)",
                   "Aktualisieren (F5)", "Zuletzt besuchte Ordner"],
        }
        others = [("Find", "Find files by name, date, size or text (Ctrl+F)"),
                  ("Clear the filter (Esc)", "Clear the filter (Esc)")]
        for lang, tips in nav.items():
            if lang != "en":
                self.start_in(lang)
            cases = [(tip, tip) for tip in tips] + (others if lang == "en" else [])
            if lang == "en":
                self.send("run", "filter")
            away = self.extents(until(lambda: self.row("b.txt"), 60, "the row b.txt"))
            for name, tip in cases:
                with self.subTest(lang=lang, button=name):
                    # From a place with no tip of its own, then a rest on the button.
                    self.x.xdotool("mousemove", "--sync", str(away.x + away.width + 40), str(away.y + 200))
                    until(lambda: not self.texts_shown(tip), 10, "no tip before the rest")
                    button = self.button(name)
                    self.rest_on(button)
                    self.tip_shows(tip, name)
                    b, t = self.extents(button), self.extents(self.texts_shown(tip)[0])
                    self.assertGreaterEqual(t.y, b.y + b.height, f"the tip {tip!r} isn't below its button")

    def test_no_tip_under_a_pointer_that_rested_where_the_window_appeared(self):
        """The pointer parked where a row, then a toolbar button, appears at the start: no tip while it
        rests there; moved by two pixels over the same row or button, it brings the tip."""
        def place(what):
            if what == "row":
                return self.extents(until(lambda: self.row("b.txt"), 60, "the row b.txt"))
            bar = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_TOOL_BAR and self.showing(n)), 30,
                        "the toolbar")
            return self.extents(self.button("Find", within=self.extents(bar)))

        # A connection held open: the X server starts afresh (its pointer in the middle again) when its
        # last client leaves, as the program does between its two starts.
        held = xdisplay.Display(self.x.display)

        def pointer():
            at = held.screen().root.query_pointer()
            return at.root_x, at.root_y

        tip = "Find files by name, date, size or text (Ctrl+F)"
        for what, e in {what: place(what) for what in ("row", "button")}.items():
            x, y = e.x + e.width // 2, e.y + e.height // 2
            self.x.xdotool("mousemove", "--sync", str(x), str(y))
            self.home.stop(self.proc)
            self.assertEqual(pointer(), (x, y), "the pointer moved away while the program was away")
            # Watched from the start on, before anything else happens in the window (a change of focus
            # would take a tip away).
            self.proc = self.home.start_ready(self.work, env=self.lang_env)
            self.app = until(lambda: self.app_of(self.proc.pid), 60, "the program on the accessibility bus")
            now = place(what)
            self.assertTrue(now.x <= x < now.x + now.width and now.y <= y < now.y + now.height,
                            f"the pointer isn't over the {what} after the start")
            # Either tip comes after 700 ms of rest at the most.
            end = time.monotonic() + 3.0
            while time.monotonic() < end:
                self.assertIsNone(self.panel("Info tip"), f"an item tip opened under the pointer at rest over the {what}")
                self.assertEqual(self.texts_shown(tip), [], f"a tooltip opened under the pointer at rest over the {what}")
                time.sleep(0.1)
            self.x.xdotool("mousemove", "--sync", str(x + 2), str(y))
            if what == "row":
                until(lambda: self.panel("Info tip"), 30, "the item tip once the pointer moved over b.txt")
            else:
                self.tip_shows(tip, "Find once the pointer moved over it")
        held.close()

if __name__ == "__main__":
    main_on_a_private_bus()
