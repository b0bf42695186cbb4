"""The Preferences dialog's suggestion banner in the gallery: its accent
strip reads the theme's accent in the light and the dark theme (pixel probes
of a rendered PNG), its card and bulb in their colours; with a check box
text, the box is the card's content width less 24 px and a toggle of it is
told by the banner (its callback in the gallery's log); its two buttons hand
the suggestion's id to PrefsState."""
import os
import unittest

import uitest
from uitest import Gallery, need, offscreen_env, pixel, render

OUT = os.environ.get("ORV_TEST_OUT", "/tmp")
COMPONENT = "prefs/PrefsSuggestionBanner.qml"
SUGGESTION = {"action": "Get Everything", "id": "everything.get", "title": "Search whole drives in a moment",
              "text": "Everything keeps a list of every file name on your drives."}


class SuggestionBanner(unittest.TestCase):
    def setUp(self):
        if not uitest.GALLERY:
            self.skipTest("ORV_GALLERY is not set")
        need("convert")
        os.makedirs(OUT, exist_ok=True)

    def test_accent_strip_and_card_in_both_themes(self):
        for dark, accent, card in ((False, "9A4F00", "FFF7E0"), (True, "F0B35A", "3A3320")):
            with self.subTest(dark=dark):
                png = render(COMPONENT, os.path.join(OUT, f"prefs_banner_{'dark' if dark else 'light'}.png"),
                             globals_={"Theme": {"dark": dark}}, props={"suggestion": SUGGESTION, "width": 480},
                             size="480x140")
                # The strip at the card's left edge, from near its top to near its bottom.
                for y in (10, 40, 70):
                    self.assertEqual(pixel(png, 2, y), accent, f"strip at y {y}")
                # Beside it the card's own fill; past the strip nothing of the accent.
                self.assertEqual(pixel(png, 6, 40), card)
                self.assertEqual(pixel(png, 460, 6), card)

    def test_without_a_strip_the_edge_is_the_card(self):
        png = render(COMPONENT, os.path.join(OUT, "prefs_banner_plain.png"),
                     props={"suggestion": SUGGESTION, "width": 480, "accent_strip": False}, size="480x140")
        self.assertEqual(pixel(png, 2, 40), "FFF7E0")

    def test_check_box_width_and_its_toggle(self):
        g = Gallery(COMPONENT, offscreen_env(), ["--props", uitest.json.dumps(
            {"suggestion": SUGGESTION, "width": 480, "check_text": "Don't ask again"}), "--size", "480x200"])
        try:
            # The card's content is 480 - 24; the box 24 px less than that.
            box = g.command(object="prefsSuggestionCheck", get="width")
            self.assertEqual(box["value"], 480 - 24 - 24)
            g.drain()
            g.command(object="prefsSuggestionCheck", function="toggle")
            calls = g.wait_calls("prefsSuggestion", "check_toggled")
            self.assertEqual(calls[0]["args"], [1])
            g.command(object="prefsSuggestionCheck", function="toggle")
            calls = g.wait_calls("prefsSuggestion", "check_toggled", 2)
            self.assertEqual(calls[1]["args"], [0])
            # The buttons hand the id to PrefsState.
            g.command(object="prefsSuggestionAction", function="clicked")
            self.assertEqual(g.wait_calls("PrefsState", "suggestion_action")[0]["args"], ["everything.get"])
            g.command(object="prefsSuggestionDismiss", function="clicked")
            self.assertEqual(g.wait_calls("PrefsState", "suggestion_dismiss")[0]["args"], ["everything.get"])
        finally:
            g.close()

    def test_without_a_check_box_text_there_is_no_box(self):
        g = Gallery(COMPONENT, offscreen_env(), ["--props", uitest.json.dumps(
            {"suggestion": SUGGESTION, "width": 480}), "--size", "480x200"])
        try:
            self.assertEqual(g.command(count="prefsSuggestionCheck")["value"], 0)
            self.assertEqual(g.command(count="prefsSuggestionAction")["value"], 1)
        finally:
            g.close()


if __name__ == "__main__":
    uitest.main()
