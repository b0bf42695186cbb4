"""The messages inside cards and panels are spoken, in the real window under
a private X server read through AT-SPI and driven by keys alone: a wrong
password in the prompt that asks for it, and what Find found, come as a
notification named by the message while the keyboard stays where it was;
a notice that goes says nothing more. The conflict card is read with what
each item is: its size, its date and how it compares ("Newer, larger")."""
import os
import subprocess
import time

from apptest import AccessTest, catalog_text, main_on_a_private_bus, until


class MessagesTold(AccessTest):
    screen_size = "1400x900"
    tools = ("7zz",)

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        os.makedirs(self.work)
        packed = self.home.path("tmp", "inside.txt")
        with open(packed, "w") as f:
            f.write("packed away")
        subprocess.run(["7zz", "a", "-tzip", "-psecret", os.path.join(self.work, "pack.zip"), packed],
                       check=True, capture_output=True)
        os.makedirs(os.path.join(self.work, "sub", "deeper"))

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def type(self, text):
        self.x.xdotool("type", "--delay", "60", text)

    def start(self):
        self.start_heard(self.work)
        a = self.pyatspi
        until(lambda: any(n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()), 30,
              "the file list with the keyboard")

    def spoken(self, text, mark, what):
        a = self.pyatspi
        return self.heard_event(lambda e: e.type == "object:state-changed:showing" and e.detail1 == 1
                                and e.role in (a.ROLE_NOTIFICATION, a.ROLE_ALERT) and e.name == text, what, 30, mark)

    def test_a_wrong_password_is_spoken(self):
        a = self.pyatspi
        self.start()
        self.type("p")
        until(lambda: self.selected_names() == ["pack.zip"], 30, "pack.zip selected")
        self.key("Menu")
        self.choose("Extract here")
        field = self.matching(lambda n: n.getRole() == a.ROLE_PASSWORD_TEXT and n.getState().contains(a.STATE_FOCUSED),
                              "the password field with the keyboard", 30)
        self.type("wrong")
        mark = len(self.heard)
        self.key("Return")
        self.spoken("That isn't its password.", mark, "the wrong password spoken")
        self.assertTrue(field.getState().contains(a.STATE_FOCUSED))
        # Said again for a second wrong try.
        self.key("ctrl+a")
        self.type("wrong again")
        mark = len(self.heard)
        self.key("Return")
        self.spoken("That isn't its password.", mark, "the second wrong password spoken")
        self.key("Escape")

    def test_what_find_found_is_spoken_once_it_ends(self):
        a = self.pyatspi
        self.start()
        self.key("ctrl+f")
        self.matching(lambda n: n.getRole() == a.ROLE_TEXT and n.getState().contains(a.STATE_FOCUSED)
                      and n.getState().contains(a.STATE_EDITABLE), "the find box", 30)
        self.type("no-such-name")
        mark = len(self.heard)
        self.key("Return")
        e = self.heard_event(lambda e: e.type == "object:state-changed:showing" and e.detail1 == 1
                             and e.role == a.ROLE_NOTIFICATION and (e.name or "").startswith("Nothing found"),
                             "what Find found spoken", 60, mark)
        self.assertIn("3 folders", e.name)

    def test_a_notice_that_goes_says_nothing_more(self):
        a = self.pyatspi
        self.start()
        mark = len(self.heard)
        # Nothing selected: Shift+Delete answers with a notice.
        self.key("shift+Delete")
        self.spoken("Nothing selected. Select the files or folders to delete first.", mark, "the notice spoken")
        self.matching(lambda n: n.getRole() == a.ROLE_NOTIFICATION and n.name.startswith("Nothing selected"),
                      "the notice", 30)
        # It goes by itself.
        until(lambda: self.all_matching(lambda n: n.getRole() == a.ROLE_NOTIFICATION
                                        and n.getState().contains(a.STATE_SHOWING)) == [], 60, "the notice gone")
        self.pump(1.0)
        empty = [e for e in self.heard[mark:] if e.type == "object:state-changed:showing" and e.detail1 == 1
                 and e.role == a.ROLE_NOTIFICATION and not (e.name or "").strip()]
        self.assertEqual(empty, [])


class ConflictCardTold(AccessTest):
    screen_size = "1400x900"
    language = "en"

    def test_the_conflict_card_tells_sizes_dates_and_how_they_compare(self):
        a = self.pyatspi
        work, other = self.home.path("home", "work"), self.home.path("home", "other")
        os.makedirs(work)
        os.makedirs(other)
        with open(os.path.join(work, "a.txt"), "w") as f:
            f.write("the new one, longer")
        with open(os.path.join(other, "a.txt"), "w") as f:
            f.write("old")
        day_ago = time.time() - 86400
        os.utime(os.path.join(other, "a.txt"), (day_ago, day_ago))
        self.env["ORVANEL_LANG"] = self.language
        self.start_heard(work, "--second", other)
        until(lambda: any(n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()), 30,
              "the file list with the keyboard")
        self.x.xdotool("type", "--delay", "60", "a")
        until(lambda: self.selected_names() == ["a.txt"], 30, "a.txt selected")
        self.x.xdotool("key", "--delay", "60", "ctrl+shift+c")
        card = self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.getState().contains(a.STATE_MODAL)
                             and n.getState().contains(a.STATE_SHOWING), "the conflict card", 30)
        # Each side's label, size, date and badge, as the card shows them once it is filled.
        newer_larger = catalog_text(self.language, "Newer, larger")

        def shown_labels():
            return [n.name for n in self.all_matching(lambda n: n.getRole() == a.ROLE_LABEL
                                                      and n.getState().contains(a.STATE_SHOWING))]
        shown = until(lambda: (lambda labels: labels if newer_larger in labels else None)(shown_labels()), 30,
                      "the card's badge shown")
        told = until(lambda: card.description if newer_larger in (card.description or "") else None, 30,
                     "the card's description filled")
        for text in (catalog_text(self.language, "New"), catalog_text(self.language, "Already there"), newer_larger):
            self.assertIn(text, told)
        for size in ("19 bytes", "3 bytes") if self.language == "en" else ():
            self.assertIn(size, told)
        dates = [t for t in shown if t and t in told and any(c.isdigit() for c in t) and "byte" not in t.lower()]
        self.assertGreaterEqual(len(dates), 2, (told, shown))
        if os.environ.get("ORV_SHOT_DIR"):
            subprocess.run(["import", "-window", "root", os.path.join(os.environ["ORV_SHOT_DIR"],
                                                                      f"conflict-{self.language}.png")],
                           env=self.display_env(), check=False)
        self.x.xdotool("key", "--delay", "60", "Escape")


class ConflictCardToldGerman(ConflictCardTold):
    language = "de"


if __name__ == "__main__":
    main_on_a_private_bus()
