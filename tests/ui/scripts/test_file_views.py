"""The file views as drawn: a display pane in the gallery, fed generated or
listed rows, rendered on the offscreen platform and read back pixel by pixel
with ImageMagick. The PNGs stay in the test output folder for a look."""
import json
import os
import subprocess
import unittest
import uitest
from displays import (COLUMNS, FILE_Y, HEADER_Y, ROW, Region, display, folder, globals_for, grouped, item)

PANE = "display/DisplayPane.qml"


def render(name, *displays, size="1000x400", dark=False):
    png = os.path.join(uitest.OUT, f"files_{name}.png")
    uitest.render(PANE, png, globals_=globals_for(*displays, dark=dark), props={"display": 0}, size=size)
    return png


def callbacks(*displays, size="1000x400"):
    """The callbacks a pane raises on its own while it opens."""
    args = [uitest.GALLERY, "--component", PANE, "--props", json.dumps({"display": 0}),
            "--globals", json.dumps(globals_for(*displays)), "--size", size,
            "--png", os.path.join(uitest.OUT, "files_probe.png")]
    out = subprocess.run(args, env=uitest.offscreen_env(), capture_output=True, text=True, timeout=120)
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def row_y(r):
    return FILE_Y + r * ROW


class Details(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        uitest.need("convert")
        long_name = "a very long file name that goes on and on and on and will not fit the column at all.txt"
        cls.rows = [folder("Documents"), item("notes.txt"), item("hidden.cfg", hidden=True),
                    item("cut.png", cut=True), item(long_name, size="1,024 KB")]
        cls.png = render("details", display(cls.rows))

    def text_xs(self, r, x0, x1):
        return Region(self.png, x0, row_y(r) + 4, x1 - x0, ROW - 8).xs()

    def test_cells_stand_at_the_default_column_widths(self):
        # Name 340 -> a 336-px cell from x 4; then 160, 160 and 84 px.
        xs = self.text_xs(1, 340, 500)
        self.assertTrue(348 <= xs[0] <= 351, xs[:3])  # Modified text 8 px into its cell at 340
        xs = self.text_xs(1, 500, 660)
        self.assertTrue(508 <= xs[0] <= 511, xs[:3])  # Type at 500
        xs = self.text_xs(1, 660, 760)
        self.assertTrue(730 <= xs[-1] <= 736, xs[-3:])  # Size right-aligned, 8 px before 744
        self.assertGreater(xs[0], 690)
        # The name starts after the 16-px icon: 4 + 8 + 16 + 8.
        self.assertTrue(36 <= self.text_xs(1, 30, 340)[0] <= 38)

    def test_header_separators_lie_on_the_cell_edges(self):
        line = Region(self.png, 0, HEADER_Y + 16, 800, 1)
        grey = [x for (x, _), c in line.px.items() if c == (0xE5, 0xE5, 0xE5)]
        for edge in (4 + 340 - 1, 4 + 500 - 1, 4 + 660 - 1, 4 + 744 - 1):
            self.assertIn(edge, grey)

    def test_a_long_name_is_cut_with_an_ellipsis_inside_its_cell(self):
        xs = self.text_xs(4, 30, 348)
        self.assertLessEqual(xs[-1], 340 - 8)
        self.assertGreater(xs[-1], 300)  # it runs to the cell's end, then stops

    def test_hidden_names_are_grey_and_cut_items_half_transparent(self):
        name = lambda r: Region(self.png, 36, row_y(r) + 4, 60, ROW - 8).darkest()
        self.assertLess(name(1), 0x30)
        self.assertTrue(0x50 <= name(2) <= 0x60, hex(name(2)))  # #5C5C5C
        self.assertTrue(0x80 <= name(3) <= 0x98, hex(name(3)))  # #1A1A1A at half opacity on white


class Views(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        uitest.need("convert")

    def test_thumbnails_of_96_px_put_eight_on_a_line_of_1000(self):
        rows = [item(f"f{i}.txt") for i in range(20)]
        d = display(rows, view_mode=5, thumb_size=96)
        reports = [c for c in callbacks(d) if c.get("callback") == "items_per_row_changed"]
        self.assertEqual(reports[-1]["args"][1], 8)
        png = render("thumbnails", d)
        # Lines are 140 px high; cells 112 px wide from x 4. Every cell of the
        # first line has its glyph, nothing stands right of the eighth.
        line = Region(png, 0, FILE_Y - 32, 1000, 140)
        xs = line.xs()
        for cell in range(8):
            self.assertTrue(any(4 + cell * 112 <= x < 4 + (cell + 1) * 112 for x in xs), cell)
        self.assertFalse([x for x in xs if 4 + 8 * 112 <= x < 990])

    def test_each_group_starts_a_line_under_its_heading(self):
        per_line = 4  # small icons: floor((1000 - 24) / 220)
        rows = grouped([("Pictures", [item(f"p{i}.png") for i in range(5)]),
                        ("Texts", [item(f"t{i}.txt") for i in range(3)])], per_line)
        png = render("grouped", display(rows, view_mode=2), size="1000x400")
        # Small icons: 28-px lines from the file area's top (no header band).
        top = FILE_Y - 32
        lines = [Region(png, 2, top + n * ROW + 4, 990, ROW - 8) for n in range(5)]
        # Lines 0 and 3 are headings at x 4: the label at 4 + 28, a line across.
        for n in (0, 3):
            label = [x for x in lines[n].xs() if x > 24]
            self.assertTrue(32 <= label[0] <= 35, (n, label[:3]))
            divider = [x for (x, _), c in lines[n].px.items() if c == (0xE5, 0xE5, 0xE5)]
            self.assertGreater(max(divider), 980)
        # Lines 1 and 2 hold the five pictures, line 4 the three texts, each from the line's start.
        for n, count in ((1, 4), (2, 1), (4, 3)):
            xs = lines[n].xs()
            used = {(x - 4) // 220 for x in xs}
            self.assertEqual(used, set(range(count)), n)

    def test_every_view_shows_its_cells(self):
        rows = [folder("Documents"), item("notes.txt"), item("report.pdf", type="PDF document")]
        for mode, name in ((1, "list"), (2, "small"), (3, "large"), (4, "tiles"), (5, "thumbs")):
            with self.subTest(name):
                png = render(name, display(rows, view_mode=mode, current_row=1))
                top = FILE_Y - 32
                area = Region(png, 0, top, 1000, 250)
                self.assertTrue(area.dark(), name)
                # The folder glyph (#D9A53F) shows in the first item.
                self.assertIn((0xD9, 0xA5, 0x3F), set(area.px.values()), name)

    def test_loading_bars_and_the_message_panel(self):
        png = render("loading", display([], listing_state=1))
        for n, width in enumerate((260, 180, 220, 140)):
            bar = Region(png, 0, row_y(n) + 14, 400, 1)
            filled = [x for (x, _), c in bar.px.items() if c == (0xF2, 0xF2, 0xF2)]
            self.assertLessEqual(abs(min(filled) - 16), 1, n)
            self.assertLessEqual(abs(max(filled) - (16 + width - 1)), 1, n)
        png = render("message", display([], listing_state=3, panel_title="This folder doesn't exist",
                                        panel_hint="It may have been moved, renamed or deleted.",
                                        panel_action="Go up", panel_is_failure=True))
        area = Region(png, 300, FILE_Y - 32, 400, 290)
        self.assertIn((0xC4, 0x2B, 0x1C), set(area.px.values()))  # the red failure icon
        self.assertGreater(len(area.dark()), 200)

    def test_focus_frame_only_while_the_list_has_focus(self):
        rows = [item("a.txt"), item("b.txt"), item("c.txt")]
        ring = lambda png: Region(png, 1, row_y(1) + 10, 3, 8).darkest()
        focused = render("focus", display(rows, current_row=1))
        self.assertLess(ring(focused), 0x80)
        unfocused = render("nofocus", display(rows, current_row=1, active=False))
        self.assertGreater(ring(unfocused), 0xE0)

    def test_the_editor_shows_its_message_under_it(self):
        # A selected row below: the bubble hangs over it and must be drawn above it.
        rows = [item("a.txt"), item("a.tar.gz"), item("below.txt", selected=True)]
        editor = {"text": "a.tar.gz", "text_length": 8, "serial": 1, "select_mode": 0, "select_length": 5,
                  "error": "That name is taken"}
        png = render("editor", display(rows, rename_row=1, rename_editor=editor))
        # The editor starts at the name (x 36 in the row) and its bubble 28 px below its top.
        bubble = Region(png, 36, row_y(1) + 2 + 28, 120, 20)
        red = sum(1 for c in bubble.px.values() if c == (0xC4, 0x2B, 0x1C))
        self.assertGreater(red, len(bubble.px) // 2)


class Viewport(unittest.TestCase):
    """The pane's report of what is on screen, and its own scrolling."""

    @classmethod
    def setUpClass(cls):
        # A 560-px file area: 694 = 110 above it + 560 + the 24-px status strip.
        rows = [item(f"f{i:03}.txt") for i in range(200)]
        cls.g = uitest.Gallery(PANE, uitest.offscreen_env(),
                               ["--size", "1000x694", "--props", json.dumps({"display": 0}),
                                "--globals", json.dumps(globals_for(display(rows)))])

    @classmethod
    def tearDownClass(cls):
        cls.g.close()

    def report(self):
        self.g.sync()
        return self.g.calls("MainWindow", "items_per_row_changed")[-1]["args"]

    def test_details_report_and_reveal(self):
        self.g.command(display=0, set={"view_mode": 0, "top_serial": 1})
        # 280 px down (the wheel moves 60 px a notch: -560 / 2).
        self.g.command(wheel={"x": 500, "y": 300, "delta": -560})
        self.assertEqual(self.report(), [0, 1, 110, 560, 0, 20, 10, 29])
        # Row 60 below the view: it comes in at the bottom edge.
        self.g.command(display=0, set={"scroll_row": 60, "scroll_serial": 1})
        self.assertEqual(self.report()[6:], [41, 60])  # offset 560 - 61 * 28
        # Row 3 above: at the top edge. -1 changes nothing.
        self.g.command(display=0, set={"scroll_row": 3, "scroll_serial": 2})
        self.assertEqual(self.report()[6:], [3, 22])
        self.g.drain()
        self.g.command(display=0, set={"scroll_row": -1, "scroll_serial": 3})
        self.g.sync()
        self.assertEqual(self.g.calls("MainWindow", "items_per_row_changed"), [])
        self.g.command(display=0, set={"top_serial": 2})
        self.assertEqual(self.report()[6:], [0, 19])

    def test_list_view_scrolls_sideways_by_whole_reports(self):
        self.g.command(display=0, set={"view_mode": 1, "top_serial": 3})
        # No header in List: a 592-px file area holds floor((592 - 16) / 28) = 20
        # rows a column; 1000 px show 4 whole columns.
        report = self.report()
        self.assertEqual(report[1], 20)
        self.assertEqual(report[5:], [4, 0, 20 * 5 - 1])
        self.g.command(wheel={"x": 120, "y": 300, "delta": -960})  # 480 px to the right
        self.assertEqual(self.report()[6:], [20 * 2, 20 * 7 - 1])


class StatusStrip(unittest.TestCase):
    def test_the_right_cells_never_cover_the_texts_on_the_left(self):
        d = display([item("a.txt")], status_text="2 of 10 items selected \u00b7 1.6 MB", hidden_count=1,
                     hidden_tip="a", free_text="58 GB free of 252 GB", used_fraction=0.7)
        for width in (1000, 420, 300):
            with self.subTest(width=width):
                g = uitest.Gallery(PANE, uitest.offscreen_env(), ["--size", f"{width}x300", "--props",
                                                                  json.dumps({"display": 0}),
                                                                  "--globals", json.dumps(globals_for(d))])
                try:
                    left = [g.command(object="left_cells", get=p)["value"] for p in ("x", "width")]
                    right = [g.command(object="right_cells", get=p)["value"] for p in ("x", "width")]
                finally:
                    g.close()
                left_end = left[0] + left[1]
                self.assertGreaterEqual(right[0], left_end + 16)
                # The right cells end 12 px before the strip's end (inside the pane's 1-px frame);
                # without room for everything the texts are elided and the least needed cells go,
                # so they never run past it.
                self.assertLessEqual(abs(right[0] + right[1] - (width - 1 - 12)), 1, (left, right))


if __name__ == "__main__":
    uitest.main()
