"""The main window's own texts in the chosen language (German and the
pseudo-language), and the notice bar's four kinds and the tip in PNGs, their
fills read at fixed pixels, light and dark."""
import json
import os
import unittest
import uitest

WINDOW = {"tree_shown": False, "displays_model": [{"display": 0, "active": True}, {"display": 1}],
          "menu_titles": ["File", "Edit", "View"], "notice_open": True, "notice_kind": 0,
          "notice_title": "Tip", "notice_message": "Ctrl+L edits the path.", "notice_is_tip": True}


class Texts(unittest.TestCase):
    def texts(self, language):
        png = os.path.join(uitest.OUT, f"main_window_{language}.png")
        g = uitest.Gallery("window/MainWindow.qml", uitest.offscreen_env(ORVANEL_LANG=language),
                           ["--size", "1016x600", "--globals", json.dumps({"MainWindow": WINDOW})])
        try:
            g.command(png=png)
            return (g.command(object="menuBar", get="label")["value"],
                    g.command(object="displaySplitter", get="label")["value"],
                    g.command(object="noticeDismiss", get="label")["value"],
                    g.command(get="MainWindow.confirm_cancel_text")["value"],
                    g.command(get="MainWindow.view_mode_name")["value"])
        finally:
            g.close()

    def test_root_texts_in_the_language(self):
        cases = [
            ("en", ("Menu bar", "Splitter between the displays", "Dismiss", "Cancel", "Details")),
            ("de", ("Menüleiste", "Trennleiste zwischen den Bereichen", "Schließen", "Abbrechen", "Details")),
            ("qps", ("[Ṁéñû ƀåŕ ~~~]", "[Šþļîţţéŕ ƀéţŵééñ ţĥé đîšþļåýš ~~~~~~~~~~]", "[Đîšɱîšš ~~]",
                     "[Çåñçéļ ~~]", "[Đéţåîļš ~~]")),
        ]
        for language, expected in cases:
            with self.subTest(language):
                self.assertEqual(self.texts(language), expected)


class NoticeKinds(unittest.TestCase):
    def test_fills_by_kind_and_theme(self):
        # (kind, tip) -> light fill, dark fill
        cases = [
            ((0, False), "F9F9F9", "2B2B2B"),
            ((1, False), "DFF6DD", "393D1B"),
            ((2, False), "FFF4CE", "433519"),
            ((3, False), "FDE7E9", "442726"),
            ((2, True), "FFF4CE", "433519"),
        ]
        for (kind, tip), light, dark in cases:
            for mode, fill in ((1, light), (2, dark)):
                name = f"notice_{kind}{'_tip' if tip else ''}_{'dark' if mode == 2 else 'light'}"
                with self.subTest(name):
                    png = uitest.render("primitives/NoticeBar.qml", os.path.join(uitest.OUT, name + ".png"),
                                        {"MainWindow": {"theme_mode": mode}},
                                        {"kind": kind, "is_tip": tip, "title": "Copied 3 items",
                                         "message": "They are in Documents.", "action_text": "Undo"},
                                        size="640x72")
                    self.assertEqual(uitest.pixel(png, 300, 60), fill)
                    self.assertEqual(uitest.pixel(png, 300, 0), "E5E5E5" if mode == 1 else "333333")


if __name__ == "__main__":
    uitest.main()
