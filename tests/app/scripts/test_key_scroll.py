"""Keys scrolling the real window's list while the pointer rests over it:
the item the pointer came onto opens its tip; the items the keys bring under
the pointer open none, and once the keys' own frames are drawn the window
draws nothing more; moved again, the pointer opens the tip as before. Frames
are counted from the scene graph's log; the tip is read through AT-SPI."""
import os
import threading
import time

from apptest import AccessTest, main_on_a_private_bus, until, uitest


class KeyScroll(AccessTest):
    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "many")
        os.makedirs(self.folder)
        for i in range(400):
            with open(os.path.join(self.folder, f"file {i:03}.txt"), "wb") as f:
                f.write(b"x")

    def tip(self):
        return uitest.find_accessible(self.app, lambda n: n.name == "Info tip")

    def quiet(self, frames, seconds, patience=90):
        """Waits until no frame was drawn for `seconds`."""
        seen, since = frames[0], time.monotonic()
        deadline = since + patience
        while time.monotonic() < deadline:
            time.sleep(0.05)
            if frames[0] != seen:
                seen, since = frames[0], time.monotonic()
            elif time.monotonic() - since >= seconds:
                return
        self.fail(f"the window kept drawing for {patience} s")

    def test_items_scrolled_under_a_resting_pointer_open_no_tip_and_the_window_goes_idle(self):
        env = dict(self.env, QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
        # Without the folder tree, whose rows follow the changes of the shared temp folder.
        proc = self.home.start_ready("--hide-tree", "--view", "details", self.folder, env=env)
        frames = [0]

        def count_frames():
            for line in proc.stderr:
                if "Frame rendered with" in line or "[render thread" in line:
                    frames[0] += 1
        threading.Thread(target=count_frames, daemon=True).start()
        self.find_app()
        self.focus_main_window()

        # The pointer comes onto an item and rests: its tip opens.
        row = self.matching(lambda n: n.name == "file 005.txt" and n.getRole() == self.pyatspi.ROLE_LABEL,
                            "the row file 005.txt")
        e = self.extents(row)
        x, y = e.x + 4, e.y + e.height // 2
        self.x.xdotool("mousemove", "--sync", str(x), str(y))
        until(self.tip, 30, "the item tip of the item the pointer came onto")

        # PageDown, again and again: each key draws, the tip goes with its item.
        for _ in range(3):
            drawn = frames[0]
            self.x.xdotool("key", "Next")
            until(lambda: frames[0] > drawn, 60, "a frame after PageDown")
        until(lambda: self.tip() is None, 30, "the tip gone with the scroll")
        # Well past a tip's 700 ms of rest: no tip opened and nothing is drawn.
        self.quiet(frames, 1.5)
        drawn = frames[0]
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            self.assertIsNone(self.tip(), "a tip for an item the keys brought under the pointer")
            time.sleep(0.3)
        self.assertEqual(frames[0], drawn, "frames drawn with nothing new to show")

        # The pointer moves on the item under it: the tip opens again.
        self.x.xdotool("mousemove", "--sync", str(x + 6), str(y))
        until(self.tip, 30, "the item tip once the pointer moved")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
