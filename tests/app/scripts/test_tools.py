"""The tools in the real program: the demo scenes "sync", "sync-run" (between
private copies of the folders), "find" and "zip" with --snapshot, and under a
private X server a click on Synchronize that copies the ticked items."""
import glob
import os
import subprocess
import time

from apptest import AppTest, main, need, until
from uitest import Xvfb, pixel

BASE = 1700000000  # seconds


def prepared_pair(root):
    """Ten equal files, three only on the left and one newer on the right."""
    left, right = os.path.join(root, "l"), os.path.join(root, "r")
    os.makedirs(left)
    os.makedirs(right)
    for i in range(10):
        for side in (left, right):
            path = os.path.join(side, f"same{i}")
            with open(path, "w") as f:
                f.write("s")
            os.utime(path, (BASE, BASE))
    for i in range(3):
        with open(os.path.join(left, f"new{i}.png"), "w") as f:
            f.write("n")
    for side, text, when in ((left, "left", BASE), (right, "right, newer", BASE + 60)):
        path = os.path.join(side, "doc.txt")
        with open(path, "w") as f:
            f.write(text)
        os.utime(path, (when, when))
    return left, right


class ToolDemos(AppTest):
    def setUp(self):
        super().setUp()
        self.left, self.right = prepared_pair(self.home.path("home"))

    def snapshot(self, *args):
        png = self.home.path("shot.png")
        done = self.home.run(*args, "--snapshot", png, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.getsize(png) > 0)
        return png

    def test_sync_shows_the_rows_and_synchronize_is_offered(self):
        png = self.snapshot(self.left, "--second", self.right, "--demo", "sync")
        # The accent fill of an enabled Synchronize button, bottom right of the band.
        self.assertEqual(pixel(png, 1334, 803), "9A4F00")
        self.assertTrue(os.path.exists(os.path.join(self.left, "new0.png")))
        self.assertFalse(os.path.exists(os.path.join(self.right, "new0.png")))

    def test_sync_run_copies_the_ticked_items_between_copies(self):
        before = {side: sorted(os.listdir(side)) for side in (self.left, self.right)}
        self.snapshot(self.left, "--second", self.right, "--demo", "sync-run")
        self.assertEqual({side: sorted(os.listdir(side)) for side in (self.left, self.right)}, before)
        self.assertEqual(os.listdir(self.home.path("tmp")), [])
        # While it runs, the private copy of the right folder gets the ticked items.
        proc = self.home.start(self.left, "--second", self.right, "--demo", "sync-run")
        right = until(lambda: glob.glob(self.home.path("tmp", "orvanel-preview-*", "demo-*", "r")), 60,
                      "the copy of the right folder")[0]
        until(lambda: all(os.path.exists(os.path.join(right, f"new{i}.png")) for i in range(3)), 60,
              "the copies synchronized")
        # The conflict was not ticked: the newer right file stays.
        with open(os.path.join(right, "doc.txt")) as f:
            self.assertEqual(f.read(), "right, newer")
        self.assertEqual({side: sorted(os.listdir(side)) for side in (self.left, self.right)}, before)
        self.home.stop(proc)

    def test_find_and_zip_scenes(self):
        png = self.snapshot(self.left, "--demo", "find")
        self.assertEqual(pixel(png, 1334, 791), "9A4F00")  # the Find button, idle again
        png = self.snapshot(self.left, "--demo", "zip")
        # The window dimmed behind the dialog, the card white in its middle.
        self.assertNotEqual(pixel(png, 100, 100), "F3F3F3")
        self.assertEqual(pixel(png, 680, 250), "FFFFFF")


class ToolClicks(AppTest):
    def test_clicking_synchronize_copies(self):
        need("Xvfb", "xdotool")
        left, right = prepared_pair(self.home.path("home"))
        x = Xvfb("1400x900")
        try:
            env = self.home.env(platform="xcb", DISPLAY=x.display)
            proc = self.home.start_ready(left, "--second", right, "--demo", "sync", env=env)
            # The demo compares once the window is up; then Synchronize is pressed, again until it copies.
            until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Orvanel"],
                                         env=dict(os.environ, DISPLAY=x.display), capture_output=True).returncode == 0,
                  30, "the window")
            until(lambda: self._click(x) or os.path.exists(os.path.join(right, "new2.png")), 60,
                  "the copies on the right")
            proc.terminate()
            proc.wait(30)
        finally:
            x.close()

    def _click(self, x):
        x.xdotool("mousemove", "1280", "803")
        x.xdotool("click", "1")
        time.sleep(0.5)  # the step between tries
        return False


if __name__ == "__main__":
    main()
