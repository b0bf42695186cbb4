"""The folder-format dialog's panel in the gallery, at host widths the main
window can't take (it stops at 720 px): 16 px clear of each side when the
host is narrow, else 560 px or the footer's width, and the Columns page's
taller page area."""
import unittest

import uitest

DIALOG = "formats/FolderFormatDialog.qml"


class FormatDialogPanel(unittest.TestCase):
    def test_panel_width_follows_the_host(self):
        g = uitest.Gallery(DIALOG, uitest.offscreen_env(), ["--size", "500x700"])
        try:
            def panel(prop):
                return g.command(object="dialogPanel", get=prop)["value"]
            self.assertEqual(panel("width"), 468)
            self.assertEqual(panel("x"), 16)
            g.command(resize=[1200, 800])
            wide = panel("width")
            footer = g.command(object="folderFormatDialog", get="footer_width")["value"]
            self.assertEqual(wide, max(560, footer))
            self.assertEqual(panel("x"), (1200 - wide) / 2)
            # The Columns page (kept for the column chooser) makes the panel 104 px taller.
            short = panel("height")
            g.command(set={"MainWindow.format_page": 1})
            uitest.until(lambda: panel("height") == short + 104, 20, "the panel 104 px taller")
        finally:
            g.close()


if __name__ == "__main__":
    uitest.main()
