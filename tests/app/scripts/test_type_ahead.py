"""Typing into a file list and the Find panel's choices in the real program
under a private X server: letters select the first name that begins with
them (read back through the pipe), the find-in-folder bar shows the text
("Find in folder", or "Go to path" for a path) and goes 1.2 s after the last
key, a space is part of a typed name (the quick peek only after the pause),
a typed alias opens with Return; the Find panel's kind, date and size
fields and its presets (read back from the store with sqlite3); and the text
prompt as assistive technology sees it. Names and points come through AT-SPI
on a private D-Bus session."""
import os
import time

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until



class TypeAheadInTheWindow(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)
        for n in ("apple", "banana", "blue", "blueberry", "cherry"):
            with open(os.path.join(self.folder, n), "w") as f:
                f.write(n)
        os.makedirs(self.home.path("home", "Downloads"))

    def start(self):
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.path() == self.folder, 30, "the folder shown")
        # The file list takes the keyboard.
        self.click(self.named("cherry"))
        until(lambda: self.selected() == ["cherry"], 10, "cherry selected")

    def path(self):
        return self.send("path").stdout.strip()

    def selected(self):
        text = self.send("selected").stdout.rstrip("\n")
        return sorted(p.split("/")[-1] for p in text.split("\n")) if text else []

    def type(self, text):
        self.x.xdotool("type", "--delay", "40", text)

    def bar(self, name):
        return uitest.wait_accessible(self.app, lambda n: n.name == name
                                      and n.getRole() == self.pyatspi.ROLE_TEXT, 0.5)

    def no_bar(self):
        return self.bar("Find in folder") is None and self.bar("Go to path") is None

    def test_letters_select_names_and_the_bar_shows_them(self):
        self.start()
        self.type("b")
        until(lambda: self.selected() == ["banana"], 10, "banana alone selected")
        box = self.node(self.pyatspi.ROLE_TEXT, "Find in folder")
        self.assertEqual(box.description, "b")
        until(self.no_bar, 20, "the bar gone after the pause")
        # "bl" typed within the pause (40 ms apart, however slow the checks in
        # between would be on a busy machine) goes on from the same text.
        self.type("bl")
        until(lambda: self.selected() == ["blue"], 10, "blue selected")
        until(self.no_bar, 20, "the bar gone after the pause")
        # The same letter three times steps through the names, from apple on.
        self.type("a")
        until(lambda: self.selected() == ["apple"], 10, "apple selected")
        until(self.no_bar, 20, "the bar gone")
        self.type("bbb")
        until(lambda: self.selected() == ["blueberry"], 10, "blueberry after three b")
        until(self.no_bar, 20, "the bar gone")
        # Nothing begins with x: the cursor stays and the bar goes after 1.2 s.
        # (Timed from before the key: the bar's 1.2 s start after it, however
        # long the bar takes to be found.)
        typed = time.monotonic()
        self.type("x")
        self.node(self.pyatspi.ROLE_TEXT, "Find in folder")
        self.assertEqual(self.selected(), ["blueberry"])
        until(self.no_bar, 20, "the bar gone")
        self.assertGreater(time.monotonic() - typed, 0.9)
        # A drive and a colon wait for Return, whatever the time.
        self.type("C:")
        self.node(self.pyatspi.ROLE_TEXT, "Go to path")
        time.sleep(2)  # past the 1.2 s that empties a name's text
        self.assertIsNotNone(self.bar("Go to path"))
        self.x.xdotool("key", "Escape")
        until(self.no_bar, 20, "the path's bar gone after Escape")
        # "C" alone was a name's start; once ":" came nothing more was searched.
        self.assertEqual(self.selected(), ["cherry"])
        # An alias opens with Return.
        self.type("/downloads")
        self.node(self.pyatspi.ROLE_TEXT, "Go to path")
        self.x.xdotool("key", "Return")
        until(lambda: self.path() == self.home.path("home", "Downloads"), 20, "Downloads opened")

    def test_a_space_in_a_typed_name_is_part_of_it(self):
        for n in ("report 1.txt", "report 3.txt"):
            with open(os.path.join(self.folder, n), "w") as f:
                f.write(n)
        self.start()
        self.type("report 3")
        until(lambda: self.selected() == ["report 3.txt"], 10, "report 3.txt selected")
        self.assertEqual(self.node(self.pyatspi.ROLE_TEXT, "Find in folder").description, "report 3")
        self.assertIsNone(uitest.wait_accessible(self.app, lambda n: n.name == "Quick peek", 1), "the peek opened")
        # After the pause a space is the peek's key again.
        until(self.no_bar, 20, "the bar gone")
        self.type(" ")
        self.named("Quick peek")

    def test_find_choices_and_presets(self):
        self.start()
        self.x.xdotool("key", "ctrl+f")
        combo = self.pyatspi.ROLE_COMBO_BOX
        self.click(self.node(combo, "Type"))
        for row in ("Files and folders", "Files only", "Folders only", "Images"):
            self.menu_row(row)
        self.click(self.menu_row("Files only"))
        self.named("Files only")  # the field's value
        # "Between" shows the From and To boxes, "Any time" hides them.
        self.click(self.node(combo, "When"))
        self.click(self.menu_row("Between"))
        self.node(self.pyatspi.ROLE_TEXT, "From")
        self.node(self.pyatspi.ROLE_TEXT, "To")
        self.click(self.node(combo, "When"))
        self.click(self.menu_row("Any time"))
        until(lambda: uitest.wait_accessible(self.app, lambda n: n.name == "From"
                                             and n.getRole() == self.pyatspi.ROLE_TEXT, 0.5) is None,
              10, "the date boxes gone")
        # "Not between" shows both size boxes.
        self.click(self.node(combo, "Size"))
        self.click(self.menu_row("Not between"))
        self.node(self.pyatspi.ROLE_TEXT, "Size from")
        self.node(self.pyatspi.ROLE_TEXT, "Size to")
        # Presets: an empty name is refused, "Weekly" is stored for the tool find.
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Presets"))
        self.click(self.menu_row("Save these settings…"))
        name = self.node(self.pyatspi.ROLE_TEXT, "Name")
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Save"))
        self.named("Type a name for the preset.")
        self.click(name)
        self.type("Weekly")
        self.x.xdotool("key", "Return")
        rows = lambda: sqlite(self.db, "SELECT name FROM tool_presets WHERE tool = 'find'").split()
        until(lambda: rows() == ["Weekly"], 20, "the preset stored")
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Presets"))
        self.click(self.menu_row("Delete “Weekly”"))
        until(lambda: rows() == [], 20, "the preset deleted")

    def test_the_text_prompt_as_assistive_technology_sees_it(self):
        self.start()
        self.x.xdotool("key", "ctrl+g")
        card = self.node(self.pyatspi.ROLE_DIALOG, "Go to path")
        self.assertEqual(self.extents(card).width, 420)
        # The field is named for what it asks.
        field = self.node(self.pyatspi.ROLE_TEXT, "Go to path", within=self.extents(card))
        self.assertNotEqual(field.getRole(), self.pyatspi.ROLE_PASSWORD_TEXT)
        self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Cancel", within=self.extents(card))
        ok = uitest.wait_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON
                                    and n.name not in ("Cancel", "") and self.inside(n, self.extents(card)), 10)
        self.assertIsNotNone(ok)
        # No caption, no check box.
        self.assertIsNone(uitest.wait_accessible(
            self.app, lambda n: n.getRole() == self.pyatspi.ROLE_CHECK_BOX and self.inside(n, self.extents(card)), 1))
        self.x.xdotool("key", "Escape")


if __name__ == "__main__":
    main_on_a_private_bus()
