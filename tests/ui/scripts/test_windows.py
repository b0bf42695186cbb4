"""Two windows opened by the gallery in one process keep their own globals."""
import os
import unittest
import uitest


class TwoWindows(unittest.TestCase):
    def test_writes_stay_in_their_window(self):
        g = uitest.Gallery(os.path.join(uitest.PAGES, "Surface.qml"), uitest.offscreen_env(), ["--windows", "2"])
        try:
            g.command(window=0, set={"MainState.prompt_title": "Rename", "Theme.dark": True})
            self.assertEqual(g.command(window=0, get="MainState.prompt_title")["value"], "Rename")
            self.assertEqual(g.command(window=1, get="MainState.prompt_title")["value"], "")
            self.assertIs(g.command(window=0, get="Theme.dark")["value"], True)
            self.assertIs(g.command(window=1, get="Theme.dark")["value"], False)
            self.assertEqual(g.command(window=0, get="Theme.background")["value"], "#202020")
            self.assertEqual(g.command(window=1, get="Theme.background")["value"], "#F3F3F3")
            g.command(window=1, set={"MainWindow.theme_mode": 2})
            self.assertIs(g.command(window=1, get="Theme.dark")["value"], True)
            self.assertEqual(g.command(window=0, get="MainWindow.theme_mode")["value"], 0)
        finally:
            g.close()


if __name__ == "__main__":
    uitest.main()
