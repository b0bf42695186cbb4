"""The start page, the about box and the update panel of the default build in
the real program under a private X server, read through AT-SPI on a private
D-Bus session, with the database read by the sqlite3 CLI."""
import json
import os

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until


class AboutAndStart(AccessTest):
    tools = ("sqlite3",)

    def showing(self, name):
        """The node on the screen with that name, or None."""
        return uitest.find_accessible(
            self.app, lambda n: n.name == name and n.getState().contains(self.pyatspi.STATE_SHOWING))

    def setting(self, key):
        return sqlite(self.db, f"select value from settings where key = '{key}'")

    def main_toolbar(self):
        config = json.loads(self.setting("customize"))
        return next(t for t in config["toolbars"] if t["id"] == "main")["items"]

    def test_a_new_database_starts_with_the_start_page(self):
        env = dict(self.env)
        env.pop("ORVANEL_SKIP_START")
        proc = self.home.start_ready(env=env)
        self.find_app()
        card = self.node(self.pyatspi.ROLE_RADIO_BUTTON, "Simple", timeout=30)
        self.focused(card, "the Simple card")
        self.named("F6: A second folder beside this one, or back to one")
        self.named("Find anything (Ctrl+Shift+P) > Start here shows this again.")
        self.assertIsNotNone(self.showing("Start here"))
        # Return picks the focused card: one display and the short toolbar.
        self.focus_main_window()
        self.x.xdotool("key", "Return")
        until(lambda: self.setting("start.asked") in ("true", "1"), 20, "start.asked stored")
        until(lambda: self.showing("Simple") is None, 20, "the page gone")
        self.assertEqual(len(self.main_toolbar()), 8)
        self.home.stop(proc)
        # The next start asks no more.
        proc = self.home.start_ready(env=env)
        self.find_app()
        self.named("Orvanel", timeout=30)
        self.assertIsNone(self.showing("Simple"))
        # "Start here" again: the simple setup is the one selected; "Two folders" opens the second display.
        self.assertEqual(self.send("run", "welcome").returncode, 0)
        two = self.node(self.pyatspi.ROLE_RADIO_BUTTON, "Two folders", timeout=30)
        # Each card tells whether it is the layout chosen.
        simple = self.node(self.pyatspi.ROLE_RADIO_BUTTON, "Simple", timeout=30)
        until(lambda: simple.getState().contains(self.pyatspi.STATE_CHECKED), 20, "Simple told as chosen")
        self.assertFalse(two.getState().contains(self.pyatspi.STATE_CHECKED))
        self.assertTrue(two.getState().contains(self.pyatspi.STATE_CHECKABLE))
        self.click(two)
        until(lambda: self.showing("Two folders") is None, 20, "the page gone")
        until(lambda: len(self.main_toolbar()) == 23, 20, "the full toolbar stored")
        self.home.stop(proc)

    def test_a_database_with_a_last_session_records_the_question_only(self):
        self.home.stop(self.home.start_ready(env=self.env))  # leaves a last session
        env = dict(self.env)
        env.pop("ORVANEL_SKIP_START")
        proc = self.home.start_ready(env=env)
        self.find_app()
        until(lambda: self.setting("start.asked") in ("true", "1"), 30, "start.asked stored")
        self.assertIsNone(self.showing("Simple"))
        self.home.stop(proc)

    def test_about_box_and_the_update_panel_of_the_default_build(self):
        proc = self.home.start_ready(env=self.env)
        self.find_app()
        self.assertEqual(self.send("run", "about").returncode, 0)
        box = self.node(self.pyatspi.ROLE_DIALOG, "About Orvanel", timeout=30)
        self.assertEqual(self.extents(box).width, 460)
        # The database's path as the program shows paths.
        self.named("Your settings are kept in " + self.db + ".")
        self.named("Orvanel icon")
        self.named("Made with Qt")
        # Opened over the about box, the update panel lies above it.
        self.assertEqual(self.send("run", "updates").returncode, 0)
        self.named("There's nowhere to look for updates yet", timeout=30)
        self.named("This copy of Orvanel doesn't know where new versions are announced.")
        self.assertIsNone(self.showing("Try again"))
        self.focus_main_window()
        self.x.xdotool("key", "Escape")
        until(lambda: self.showing("There's nowhere to look for updates yet") is None, 20, "the panel closed")
        self.assertIsNotNone(self.showing("About Orvanel"))
        self.x.xdotool("key", "Escape")
        until(lambda: self.showing("About Orvanel") is None, 20, "the about box closed")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
