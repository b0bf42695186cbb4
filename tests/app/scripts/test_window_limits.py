"""The real window under a private X server with no window manager to
enforce its limits: it opens at 1360 x 840, a resize to 400 x 300 leaves it
at 720 x 480, and it carries the program's 256 x 256 icon, as does a later
window, the same picture."""
import re
import subprocess

from apptest import WindowTest, main, until
from test_window import program_windows, xdisplay


class WindowLimits(WindowTest):
    screen_size = "1600x1200"

    def size(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", str(window)], capture_output=True, text=True,
                             env=self.display_env()).stdout
        found = re.search(r"Geometry: (\d+)x(\d+)", out)
        return (int(found.group(1)), int(found.group(2))) if found else None

    def icon_pictures(self, window):
        """The pictures in the window's _NET_WM_ICON: (width, height) to their pixels."""
        d = xdisplay.Display(self.x.display)
        try:
            prop = d.create_resource_object("window", window).get_full_property(d.intern_atom("_NET_WM_ICON"), 0)
        finally:
            d.close()
        values, pictures, i = list(prop.value) if prop else [], {}, 0
        while i + 1 < len(values):
            end = i + 2 + values[i] * values[i + 1]
            pictures[(values[i], values[i + 1])] = values[i + 2:end]
            i = end
        return pictures

    def test_opens_at_its_size_and_keeps_its_minimum(self):
        proc = self.home.start_ready(env=self.env)
        window = until(lambda: program_windows(self.x.display), 30, "the window")[0]
        until(lambda: self.size(window) == (1360, 840), 30, "1360 x 840")
        icon = self.icon_pictures(window)
        self.assertIn((256, 256), icon)
        # Not a blank picture: some of it is opaque, some not.
        alphas = {pixel >> 24 for pixel in icon[(256, 256)]}
        self.assertIn(255, alphas)
        self.assertTrue(alphas - {255})
        self.x.xdotool("windowsize", str(window), "400", "300")
        until(lambda: self.size(window) == (720, 480), 30, "held at 720 x 480")
        self.x.xdotool("windowsize", str(window), "900", "300")
        until(lambda: self.size(window) == (900, 480), 30, "the width taken, the height held")
        # A later window of the same program carries the same icon.
        self.x.xdotool("windowfocus", "--sync", str(window))
        self.x.xdotool("key", "ctrl+n")
        later = until(lambda: set(program_windows(self.x.display)) - {window} or None, 30, "a new window").pop()
        self.assertEqual(self.icon_pictures(later), icon)
        proc.terminate()
        proc.wait(60)


if __name__ == "__main__":
    main()
