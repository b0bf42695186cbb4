"""The preview pane and the picture window in the real program under a
private X server, as a user meets them: a click on a picture and Alt+P show
it fitted at the right with its caption, the dock button moves the pane
below, "Open in the picture viewer" opens the dark picture window titled
after the picture, Right and the wheel step, Escape closes it, and
the close button hides the pane. Names and roles come through AT-SPI on a
private D-Bus session and give the points to click."""
import os
import subprocess

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until


class PreviewInTheProgram(AccessTest):
    tools = ("convert", "sqlite3")

    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "pics")
        os.makedirs(self.root)
        for name, colour in (("a-photo.png", "red"), ("b-photo.png", "blue")):
            subprocess.run(["convert", "-size", "800x600", f"xc:{colour}", os.path.join(self.root, name)],
                           check=True)
        with open(os.path.join(self.root, "notes.txt"), "w") as f:
            f.write("hello\n")

    def pane(self, timeout=20.0):
        return uitest.wait_accessible(
            self.app, lambda n: n.name == "Preview" and n.getRole() == self.pyatspi.ROLE_PANEL, timeout)

    def test_pane_docks_caption_and_the_picture_window(self):
        proc = self.home.start_ready(self.root, env=self.env)
        self.find_app()
        main_window = self.focus_main_window()

        self.click(self.named("a-photo.png"))
        until(lambda: self.send("selected").stdout.strip().endswith("a-photo.png"), 30, "a-photo.png selected")
        self.x.xdotool("key", "alt+p")
        pane = self.pane()
        self.assertIsNotNone(pane, "no Preview pane")
        e = self.extents(pane)
        self.assertEqual(e.width, 360)
        picture = self.named("Picture of a-photo.png")
        self.assertGreater(self.extents(picture).width, 200)
        self.matching(lambda n: (n.name or "").startswith("800 \u00d7 600"), "the caption 800 \u00d7 600 \u2026")

        # Its splitter dragged far to the left stops at 60 % of the window; the width is stored on release.
        splitter = self.named("Splitter beside the preview pane")
        s = self.extents(splitter)
        window = self.extents(self.app.getChildAtIndex(0))
        self.x.xdotool("mousemove", str(s.x + s.width // 2), str(s.y + s.height // 2))
        self.x.xdotool("mousedown", "1")
        limit = int(0.6 * window.width)
        for x in (s.x - 100, s.x - 400, 20):
            width = self.extents(self.pane()).width
            self.x.xdotool("mousemove", str(x), str(s.y + s.height // 2))
            until(lambda: self.extents(self.pane()).width != width or abs(width - limit) <= 1, 20,
                  "the pane following the drag")
        stored = lambda: sqlite(self.db, "SELECT value FROM settings WHERE key = 'viewer.width'")
        self.assertEqual(stored(), "")
        self.x.xdotool("mouseup", "1")
        until(lambda: abs(self.extents(self.pane()).width - limit) <= 1, 20, f"the pane held to {limit} px")
        until(lambda: stored() != "", 20, "viewer.width stored")
        self.assertLessEqual(abs(float(stored()) - 0.6 * window.width), 1)
        self.x.xdotool("mousemove", str(s.x + s.width // 2), str(s.y + s.height // 2))
        self.click(self.named("Splitter beside the preview pane"), count=2)  # a double click: 360 again
        until(lambda: self.extents(self.pane()).width == 360, 20, "the pane 360 px again")

        # The dock button moves it below, 280 px high; again puts it back.
        self.click(self.named("Dock the pane at the bottom"))
        until(lambda: self.extents(self.pane()).height == 280, 20, "the pane below, 280 px")
        self.click(self.named("Dock the pane at the right"))
        until(lambda: self.extents(self.pane()).width == 360, 20, "the pane at the right again")

        # "Open in the picture viewer": its own window, titled after the picture; Right steps on.
        self.click(self.named("Open in the picture viewer"))
        viewer = until(lambda: self.window_ids("a-photo.png \u2013 Orvanel"), 30, "the picture window")[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", viewer], capture_output=True, text=True,
                                  env=self.display_env()).stdout
        self.assertIn("1100x760", geometry)
        self.x.xdotool("windowfocus", "--sync", viewer)
        self.x.xdotool("key", "Right")
        until(lambda: self.window_ids("b-photo.png \u2013 Orvanel"), 20, "the next picture")
        # The wheel steps too: down to the next (wrapping to the first), up to the one before.
        self.x.xdotool("mousemove", "--window", viewer, "550", "380")
        self.x.xdotool("click", "5")
        until(lambda: self.window_ids("a-photo.png \u2013 Orvanel"), 20, "the wheel's next picture")
        self.x.xdotool("click", "4")
        until(lambda: self.window_ids("b-photo.png \u2013 Orvanel"), 20, "the wheel's picture before")
        self.x.xdotool("key", "Escape")
        until(lambda: not self.window_ids("photo.png \u2013 Orvanel"), 20, "the picture window closed")

        # The close button hides the pane.
        self.x.xdotool("windowfocus", "--sync", main_window)
        self.click(self.named("Close the pane (Alt+P)"))
        until(lambda: self.pane(timeout=0.5) is None, 20, "the pane hidden")
        proc.terminate()
        proc.wait(30)


if __name__ == "__main__":
    main_on_a_private_bus()
