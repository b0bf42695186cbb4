"""The quick peek's overlay in the gallery: which content kinds get the
message view, the picture-viewer button following preview_flag at once, the
host rectangle reported every 150 ms while a document shows (and not after),
and a long name elided while the key hints keep their width."""
import time
import unittest
import uitest


class QuickPeekStates(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.g = uitest.Gallery("viewer/QuickPeek.qml", uitest.offscreen_env(), ["--size", "1000x800"])
        cls.g.command(set={"PreviewState.peek_shown": True, "PreviewState.message": "A folder"})

    @classmethod
    def tearDownClass(cls):
        cls.g.command(quit=True)

    def count(self, name):
        return self.g.command(count=name)["value"]

    def test_message_view_by_kind(self):
        for kind, shown in ((0, 1), (4, 1), (5, 1), (6, 1), (1, 0), (2, 0), (3, 0), (-1, 0)):
            self.g.command(set={"PreviewState.content_kind": kind})
            self.assertEqual(self.count("peekMessage"), shown, f"kind {kind}")
        self.g.command(set={"PreviewState.content_kind": 5})
        self.assertEqual(self.count("peekLoading"), 1)
        self.g.command(set={"PreviewState.content_kind": 4})
        self.assertEqual(self.count("peekLoading"), 0)

    def test_button_follows_the_flag(self):
        self.g.command(set={"PreviewState.preview_flag": True})
        self.assertEqual(self.count("peekOpenButton"), 1)
        self.g.command(set={"PreviewState.preview_flag": False})
        self.assertEqual(self.count("peekOpenButton"), 0)

    def test_document_host_reported_every_150_ms(self):
        self.g.drain()
        self.g.command(set={"PreviewState.content_kind": 3})
        calls = self.g.wait_calls("PreviewState", "host_moved", 3, timeout=30)
        self.assertGreaterEqual(len(calls), 3)
        self.assertEqual(self.g.command(get="PreviewState.host_x")["value"], 92)
        self.assertEqual(self.g.command(get="PreviewState.host_y")["value"], 60)
        self.assertEqual(self.g.command(get="PreviewState.host_width")["value"], 816)
        self.g.command(set={"PreviewState.content_kind": 1})
        self.g.drain()
        time.sleep(0.6)
        self.assertEqual(self.g.calls("PreviewState", "host_moved"), [])

    def test_long_name_elided_hints_keep_their_width(self):
        self.g.command(set={"PreviewState.content_kind": 1, "PreviewState.preview_title": "x" * 400})
        hints = self.g.command(object="peekHints", get="width")["value"]
        natural = self.g.command(object="peekHints", get="implicitWidth")["value"]
        self.assertEqual(hints, natural)
        # The name takes what the hints and the gap leave, and is cut there (it is elided at the end).
        title = self.g.command(object="peekTitle", get="width")["value"]
        self.assertLess(title, self.g.command(object="peekTitle", get="implicitWidth")["value"])
        footer = self.g.command(object="peekFooter", get="width")["value"]
        self.assertAlmostEqual(title, footer - natural - 8, places=3)


if __name__ == "__main__":
    unittest.main()
