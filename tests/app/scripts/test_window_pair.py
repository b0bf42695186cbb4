"""Two windows of one program under a private X server, read through AT-SPI on
a private D-Bus session: each shows its own folder, its own selection and its
own dialogs; switching to dark in one darkens both; closing one leaves the
other working (its dialogs, its folder, its keys); a window made after the
first closed opens its dialogs, those made at each opening and those kept,
each read out inside it."""
import os
import subprocess
import tempfile

from apptest import AccessTest, main_on_a_private_bus, uitest, until


class WindowPair(AccessTest):
    tools = ("import", "convert")

    def frame(self, title):
        """The program's frame of that title, once it is on the bus."""
        a = self.pyatspi
        return self.matching(lambda n: n.getRole() == a.ROLE_FRAME and n.name == title, f"the frame {title!r}", 60)

    def showing_in(self, frame, name):
        """The node of that name shown inside `frame`, or None."""
        return uitest.find_accessible(
            frame, lambda n: n.name == name and n.getState().contains(self.pyatspi.STATE_SHOWING))

    def focus(self, title):
        window = until(lambda: self.window_ids(title), 30, f"the window {title!r}")[0]
        self.x.xdotool("windowfocus", "--sync", window)
        return window

    def brightness(self, window):
        """The mean grey (0 to 1) of the window's picture, raised above the other: the
        picture of a covered part is black until the raised window has drawn it again."""
        self.x.xdotool("windowraise", window)
        png = os.path.join(self.home.path("tmp"), f"window-{window}.png")

        def grey():
            subprocess.run(["import", "-window", window, png], env=self.display_env(), check=True)
            out = subprocess.run(["convert", png, "-colorspace", "gray", "-format", "%[fx:mean]", "info:"],
                                 capture_output=True, text=True, check=True).stdout
            value = float(out)
            return value if value > 0.02 else None
        return until(grey, 30, "the raised window drawn")

    def test_two_windows_keep_their_own_state(self):
        base = tempfile.mkdtemp(prefix="orv-pair-", dir=self.home.path("tmp"))
        left, right = os.path.join(base, "left"), os.path.join(base, "right")
        for folder, names in ((left, ("alpha.txt", "apple.txt")), (right, ("beta.txt",))):
            os.makedirs(folder)
            for name in names:
                with open(os.path.join(folder, name), "w") as f:
                    f.write(name)
        self.home.start_ready(left, env=self.env)
        self.find_app()
        done = self.home.run("--open-window", right, env=self.env)
        self.assertEqual(done.returncode, 0, done.stderr)
        first, second = self.frame("left – Orvanel"), self.frame("right – Orvanel")
        # Each window lists its own folder.
        until(lambda: self.showing_in(first, "alpha.txt") and self.showing_in(second, "beta.txt"), 30,
              "each window's items")
        self.assertIsNone(self.showing_in(first, "beta.txt"))
        self.assertIsNone(self.showing_in(second, "alpha.txt"))

        # A selection made in one window is that window's alone.
        self.focus("left – Orvanel")
        self.x.xdotool("key", "ctrl+a")
        until(lambda: sorted(self.selected_names()) == ["alpha.txt", "apple.txt"], 30, "the first window's selection")
        self.focus("right – Orvanel")
        until(lambda: self.selected_names() == [], 30, "the second window's own (empty) selection")

        # A dialog opened in the second window shows there alone.
        self.assertEqual(self.send("run", "about").returncode, 0)
        until(lambda: self.showing_in(second, "About Orvanel"), 30, "the about box in the second window")
        self.assertIsNone(self.showing_in(first, "About Orvanel"))

        # Dark, chosen in the second window, reaches both.
        ids = {title: self.window_ids(title)[0] for title in ("left – Orvanel", "right – Orvanel")}
        until(lambda: all(self.brightness(w) > 0.5 for w in ids.values()), 30, "both windows light")
        self.assertEqual(self.send("run", "theme").returncode, 0)
        until(lambda: all(self.brightness(w) < 0.4 for w in ids.values()), 30, "both windows dark")

        # The second window closes; the first keeps working: its folder, its dialogs, its keys.
        self.x.xdotool("key", "Escape")
        until(lambda: self.showing_in(second, "About Orvanel") is None, 30, "the about box closed")
        self.x.xdotool("key", "alt+F4")
        until(lambda: not self.window_ids("right – Orvanel"), 30, "the second window closed")
        self.focus("left – Orvanel")
        with open(os.path.join(left, "added.txt"), "w") as f:
            f.write("added")
        until(lambda: self.showing_in(first, "added.txt"), 30, "the first window following its folder")
        self.assertEqual(self.send("run", "about").returncode, 0)
        until(lambda: self.showing_in(first, "About Orvanel"), 30, "the about box in the first window")
        self.x.xdotool("key", "Escape")
        until(lambda: self.showing_in(first, "About Orvanel") is None, 30, "the about box closed again")
        self.x.xdotool("key", "alt+Up")
        until(lambda: self.window_ids(os.path.basename(base) + " – Orvanel"), 30, "the first window one folder up")

    def test_a_window_made_after_the_first_closed_opens_its_dialogs(self):
        a = self.pyatspi
        base = tempfile.mkdtemp(prefix="orv-pair-", dir=self.home.path("tmp"))
        folders = {name: os.path.join(base, name) for name in ("one", "two", "three")}
        for name, folder in folders.items():
            os.makedirs(folder)
            with open(os.path.join(folder, name + ".txt"), "w") as f:
                f.write(name)
        self.home.start_ready(folders["one"], env=self.env)
        self.find_app()
        self.assertEqual(self.home.run("--open-window", folders["two"], env=self.env).returncode, 0)
        second = self.frame("two – Orvanel")
        self.focus("one – Orvanel")
        self.x.xdotool("key", "alt+F4")
        until(lambda: not self.window_ids("one – Orvanel"), 30, "the first window closed")
        self.assertEqual(self.home.run("--open-window", folders["three"], env=self.env).returncode, 0)
        third = self.frame("three – Orvanel")
        until(lambda: self.showing_in(third, "three.txt") and self.showing_in(second, "two.txt"), 30,
              "each window's items")

        for title, frame in (("three – Orvanel", third), ("two – Orvanel", second)):
            self.focus(title)
            # A dialog made anew at each opening, twice.
            for _ in range(2):
                self.assertEqual(self.send("run", "about").returncode, 0)
                until(lambda: self.showing_in(frame, "About Orvanel"), 30, f"the about box in {title}")
                self.x.xdotool("key", "Escape")
                until(lambda: self.showing_in(frame, "About Orvanel") is None, 30, f"the about box closed in {title}")
            # A dialog kept between openings: the card and its pages read out inside the window.
            self.assertEqual(self.send("run", "prefs").returncode, 0)
            card = until(lambda: uitest.find_accessible(frame, lambda n: n.getRole() == a.ROLE_DIALOG
                                                        and n.name == "Preferences"), 30, f"Preferences in {title}")
            self.assertTrue(self.inside(card, self.extents(frame)))
            self.assertIsNotNone(uitest.find_accessible(card, lambda n: n.getRole() == a.ROLE_LIST_ITEM
                                                        and n.name == "Bars"))
            self.x.xdotool("key", "Escape")
            until(lambda: self.showing_in(frame, "Preferences") is None, 30, f"Preferences closed in {title}")


if __name__ == "__main__":
    main_on_a_private_bus()
