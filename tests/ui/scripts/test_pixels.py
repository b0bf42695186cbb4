"""Gallery PNGs of a surface read the theme's colours at fixed pixels."""
import os
import unittest
import uitest

SURFACE = os.path.join(uitest.PAGES, "Surface.qml")


class Pixels(unittest.TestCase):
    def read(self, name, globals_):
        png = uitest.render(SURFACE, os.path.join(uitest.OUT, name + ".png"), globals_)
        return uitest.pixel(png, 5, 5), uitest.pixel(png, 50, 40), uitest.pixel(png, 130, 40)

    def test_colours_by_mode_and_look(self):
        cases = [
            ("light", {}, ("F3F3F3", "9A4F00", "FFFFFF")),
            ("dark", {"MainWindow": {"theme_mode": 2}}, ("202020", "F0B35A", "1C1C1C")),
            ("accent_light", {"look": {"accent": "#0078d4"}}, ("F3F3F3", "0078D4", "FFFFFF")),
            ("accent_typo", {"look": {"accent": "0078d4x"}}, ("F3F3F3", "9A4F00", "FFFFFF")),
            ("look_background", {"look": {"background": "#102030"}}, ("102030", "9A4F00", "FFFFFF")),
        ]
        for name, globals_, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.read(name, globals_), expected)


if __name__ == "__main__":
    uitest.main()
