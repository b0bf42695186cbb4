"""A display pane in the gallery under Xvfb, driven with xdotool: presses,
releases, double clicks, right clicks, drags, the wheel, the rubber band, the
column header, the in-place editor, the listing panel and the item tip each
reach MainWindow as the callbacks the application answers."""
import json
import time
import uitest
from displays import COLUMNS, FILE_Y, HEADER_Y, ROW, display, folder, globals_for, item

PANE = "display/DisplayPane.qml"
ROWS = [folder("Documents"), item("notes.txt"), item("a.tar.gz"), item("b.txt"), item("c.txt")]


class Input(uitest.GalleryUnderX):
    component = PANE
    tools = ("Xvfb", "xdotool")

    @classmethod
    def gallery_args(cls):
        return ["--trace", "--size", "1000x500", "--props", json.dumps({"display": 0}),
                "--globals", json.dumps(globals_for(display(ROWS, current_row=0)))]

    @classmethod
    def gallery_started(cls):
        geometry = cls.g.command(geometry=True)
        cls.ox, cls.oy = geometry["x"], geometry["y"]

    def setUp(self):
        self.g.command(display=0, set={"rename_row": -1, "listing_state": 0, "view_mode": 0, "rows": ROWS,
                                       "columns": COLUMNS, "can_expand_folders": False})
        self.x.xdotool("mousemove", str(self.ox + 990), str(self.oy + 5))
        self.g.drain()

    def move(self, x, y):
        self.x.xdotool("mousemove", str(self.ox + x), str(self.oy + y))

    def row(self, r, x=120):
        self.move(x, FILE_Y + r * ROW + ROW // 2)
        return x, FILE_Y + r * ROW + ROW // 2

    def calls(self, name, count=1):
        return [c["args"] for c in self.g.wait_calls("MainWindow", name, count)]

    def test_press_release_and_double_click(self):
        self.row(1)
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("click", "1")
        self.x.xdotool("keyup", "ctrl")
        self.assertEqual(self.calls("click_item"), [[0, 1, True, False, False, False]])
        self.assertEqual(self.calls("item_released"), [[0, 1]])
        self.row(3)
        self.g.drain()
        self.x.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        self.assertEqual(self.calls("open_item"), [[0, 3, 0]])
        self.assertEqual(self.calls("click_item", 2)[0], [0, 3, False, False, False, False])

    def test_right_press_asks_for_the_menu_at_the_pointer(self):
        x, y = self.row(2)
        self.x.xdotool("click", "3")
        self.assertEqual(self.calls("click_item"), [[0, 2, False, False, False, True]])
        self.assertEqual(self.calls("open_item_menu"), [[0, 2, x, y]])
        self.assertEqual(self.g.calls("MainWindow", "item_released"), [])

    def test_a_drag_starts_after_more_than_4_px(self):
        x, y = self.row(1)
        self.x.xdotool("mousedown", "1")
        self.move(x + 3, y)
        self.x.xdotool("mouseup", "1")
        self.calls("item_released")
        self.assertEqual(self.g.calls("MainWindow", "drag_out_started"), [])
        x, y = self.row(3)  # another row: no double click
        self.g.drain()
        self.x.xdotool("mousedown", "1")
        self.move(x + 5, y)
        self.assertEqual(self.calls("drag_out_started"), [[0]])
        self.x.xdotool("mouseup", "1")
        self.g.sync()
        self.assertEqual(self.g.calls("MainWindow", "item_released"), [])

    def test_ctrl_wheel_zooms(self):
        self.row(1)
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("click", "4")
        self.x.xdotool("click", "5")
        self.x.xdotool("keyup", "ctrl")
        self.assertEqual(self.calls("zoom_pane_view", 2), [[0, 1], [0, -1]])

    def test_a_drag_on_empty_space_draws_the_band_and_selects_on_every_move(self):
        y0 = FILE_Y + 6 * ROW
        self.move(600, y0)
        self.x.xdotool("mousedown", "1")
        self.assertEqual(self.calls("list_background_clicked")[0][:3], [0, False, False])
        for step in range(1, 4):
            self.move(600 - 20 * step, y0 - 40 * step)
            self.calls("rubber_band_select", step)
        band = self.g.command(object="band", get="height")
        self.assertEqual(band["value"], 120)
        # Rows 1 to 6 lie under the band (content y 48 to 168).
        self.assertEqual(self.g.calls("MainWindow", "rubber_band_select")[-1]["args"], [0, 1, 6, 0, 0])
        self.x.xdotool("mouseup", "1")
        uitest.until(lambda: self.g.command(object="band", get="height").get("error"), what="the band to go")

    def test_column_header(self):
        modified_x = 4 + 340 + 60
        self.move(modified_x, HEADER_Y + 16)
        self.x.xdotool("click", "1")
        self.assertEqual(self.calls("column_header_clicked"), [[0, 1, False]])
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("mousedown", "1")
        self.x.xdotool("keyup", "ctrl")
        self.x.xdotool("mouseup", "1")
        self.assertEqual(self.calls("column_header_clicked", 2)[1], [0, 1, True])
        self.x.xdotool("click", "3")
        self.assertEqual(self.calls("open_columns_menu"), [[0, modified_x, HEADER_Y + 16]])
        # The Name column's grip (its last 6 px) dragged far to the left.
        self.move(4 + 340 - 3, HEADER_Y + 16)
        self.x.xdotool("mousedown", "1")
        self.move(20, HEADER_Y + 16)
        self.move(5, HEADER_Y + 16)
        self.x.xdotool("mouseup", "1")
        self.assertEqual(self.calls("column_resized"), [[0, 0, 24]])

    def select(self):
        return self.g.command(object="rename_input", get="selectedText")["value"]

    def test_inline_editor(self):
        editor = {"text": "a.tar.gz", "text_length": 8, "serial": 1, "select_mode": 0, "select_length": 5}
        self.g.command(display=0, set={"rename_row": 2, "rename_editor": editor})
        uitest.until(lambda: self.g.command(object="rename_input", get="activeFocus")["value"] is True,
                     what="the editor's focus")
        self.assertEqual(self.select(), "a.tar")
        for expected in ("a.tar.gz", "gz", "a.tar"):
            self.x.xdotool("key", "F2")
            uitest.until(lambda: self.select() == expected, what=expected)
        self.x.xdotool("key", "Return")
        self.assertEqual(self.calls("rename_commit"), [[0, 2, 1, "a.tar.gz"]])
        self.x.xdotool("key", "Return")
        self.x.xdotool("key", "Escape")
        # A new serial re-arms the reports and keeps the field.
        self.g.command(display=0, set={"rename_editor": dict(editor, serial=2)})
        self.x.xdotool("key", "End", "x")
        self.assertEqual(self.calls("rename_text_changed")[-1], [0, "a.tar.gzx"])
        self.x.xdotool("key", "Escape")
        self.assertEqual(self.calls("rename_commit", 2)[1], [0, 2, 0, "a.tar.gzx"])
        self.g.command(display=0, set={"rename_editor": dict(editor, serial=3)})
        self.row(4)
        self.x.xdotool("click", "1")
        self.assertEqual(self.calls("rename_commit", 3)[2], [0, 2, 2, "a.tar.gzx"])
        self.g.sync()
        self.assertEqual(len(self.g.calls("MainWindow", "rename_commit")), 3)

    def test_a_row_renamed_again_has_a_whole_editor_again(self):
        # The editor goes with each renaming; the row's next one has the
        # request's text, selection, keyboard and reports as the first had.
        editor = {"text": "b.txt", "text_length": 5, "serial": 1, "select_mode": 0, "select_length": 1}
        for serial in (1, 2):
            self.g.command(display=0, set={"rename_row": 3, "rename_editor": dict(editor, serial=serial)})
            uitest.until(lambda: self.g.command(count="rename_input")["value"] == 1, what="the editor")
            uitest.until(lambda: self.g.command(object="rename_input", get="activeFocus")["value"] is True,
                         what="the editor's focus")
            self.assertEqual(self.select(), "b")
            self.x.xdotool("key", "End", "x")
            self.assertEqual(self.calls("rename_text_changed", serial)[-1], [0, "b.txtx"])
            self.x.xdotool("key", "Return")
            self.assertEqual(self.calls("rename_commit", serial)[-1], [0, 3, 1, "b.txtx"])
            self.g.command(display=0, set={"rename_row": -1})
            uitest.until(lambda: self.g.command(count="rename_input")["value"] == 0, what="the editor gone")

    def test_a_row_renamed_in_place_leaves_the_pointer_to_its_editor(self):
        editor = {"text": "a.tar.gz", "text_length": 8, "serial": 1, "select_mode": 0, "select_length": 5}
        self.g.command(display=0, set={"rename_row": 2, "rename_editor": editor})
        uitest.until(lambda: self.g.command(object="rename_input", get="activeFocus")["value"] is True,
                     what="the editor's focus")
        self.g.drain()
        # A click in the editor places its caret (the selection goes) and presses no row.
        self.row(2, 80)
        self.x.xdotool("click", "1")
        uitest.until(lambda: self.select() == "", what="the caret placed by the click")
        # Beside the editor, on the row's other cells, a press is one on the free space.
        self.row(2, 600)
        self.x.xdotool("click", "1")
        self.assertEqual(self.calls("list_background_clicked")[0][:3], [0, False, False])
        self.g.sync()
        self.assertEqual(self.g.calls("MainWindow", "click_item"), [])

    def test_listing_panel_action(self):
        self.g.command(display=0, set={"listing_state": 2, "panel_title": "Nothing here",
                                       "panel_hint": "This folder is empty.", "panel_action": "Go up"})
        # The panel lays itself out after it is made: wait until it stands still.
        seen = []
        uitest.until(lambda: seen.append(self.g.command(geometry=True)["items"].get("panel_button")) or
                     len(seen) > 2 and seen[-1] == seen[-2] == seen[-3], what="the panel's layout")
        button = seen[-1]
        self.move(int(button["x"] + button["width"] / 2 - self.ox), int(button["y"] + button["height"] / 2 - self.oy))
        self.x.xdotool("click", "1")
        self.assertEqual(self.calls("panel_action"), [[0]])

    def test_item_tip_after_700_ms_gone_on_leave_and_press(self):
        self.move(600, FILE_Y + 8 * ROW)
        self.g.drain()
        moved = time.time()
        self.row(1, 200)
        self.g.wait_for(lambda l: l.get("changed") == "InfoTipState.shown" and l.get("value") is True)
        self.assertGreater(time.time() - moved, 0.65)
        self.assertEqual(self.g.command(get="InfoTipState.title")["value"], "notes.txt")
        self.assertEqual(self.g.command(get="InfoTipState.text")["value"],
                         "Text document\nSize: 12 KB\nModified: 2026-03-04 11:22")
        self.assertEqual(self.g.wait_calls("InfoTipState", "hovered")[0]["args"], [0, 1])
        self.move(600, FILE_Y + 8 * ROW)
        self.g.wait_for(lambda l: l.get("changed") == "InfoTipState.shown" and l.get("value") is False)
        self.row(1, 200)
        self.g.wait_for(lambda l: l.get("changed") == "InfoTipState.shown" and l.get("value") is True)
        self.x.xdotool("mousedown", "1")
        self.g.wait_for(lambda l: l.get("changed") == "InfoTipState.shown" and l.get("value") is False)
        self.x.xdotool("mouseup", "1")

    def test_the_expander_zone_follows_the_name_cell(self):
        # Name second: its cell starts at 4 + 160, the chevron 8 px into it.
        self.g.command(display=0, set={"can_expand_folders": True, "columns": [COLUMNS[1], COLUMNS[0]] + COLUMNS[2:]})
        self.row(0, 4 + 160 + 8 + 4)
        self.x.xdotool("click", "1")
        self.assertEqual(self.calls("set_folder_expanded"), [[0, 0, 2]])
        self.assertEqual(self.g.calls("MainWindow", "click_item"), [])
        # Where the zone would be with Name first, the press selects.
        self.row(0, 16)
        self.x.xdotool("click", "1")
        self.assertEqual(self.calls("click_item"), [[0, 0, False, False, False, False]])

    def test_a_row_that_goes_away_takes_its_tip_along(self):
        self.row(1, 200)
        self.g.wait_for(lambda l: l.get("changed") == "InfoTipState.shown" and l.get("value") is True)
        self.g.command(display=0, set={"rows": [item("other.txt")]})
        self.g.wait_for(lambda l: l.get("changed") == "InfoTipState.shown" and l.get("value") is False)

    def test_keys_go_to_the_window_and_alt_alone_to_the_menu_bar(self):
        self.row(1)
        self.x.xdotool("click", "1")
        self.calls("item_released")
        self.x.xdotool("key", "a")
        self.assertEqual(self.g.wait_calls("MainWindow", "key_pressed")[0]["args"], [0, "a", False, False, False])
        self.x.xdotool("key", "alt")
        self.calls("toggle_menubar_after_alt")

    def probe(self):
        return [self.g.command(get=f"HitProbe.{k}")["value"] for k in ("hit_b", "hit_c", "hit_a")]

    def test_the_drop_probe_names_folder_rows_only(self):
        self.g.command(set={"HitProbe.active": True})
        try:
            for (r, x), expected in (((0, 200), [1, 0, 0]), ((1, 200), [2, 0, -1]), ((7, 600), [2, 0, -1])):
                self.g.command(set={"HitProbe.hit_b": 0, "HitProbe.hit_c": -1, "HitProbe.hit_a": -1})
                self.row(r, x - 1)
                self.row(r, x)
                uitest.until(lambda: self.probe() == expected, what=f"the probe over row {r}: {expected}")
        finally:
            self.g.command(set={"HitProbe.active": False})

    def test_the_band_scrolls_the_view_when_the_pointer_leaves_it(self):
        # Large icons: 8 cells of 112 px a line leave room for a band at the right.
        self.g.command(display=0, set={"view_mode": 3, "rows": [item(f"f{i:03}.txt") for i in range(100)],
                                       "top_serial": 7})
        self.move(950, 100)
        self.x.xdotool("mousedown", "1")
        try:
            self.move(940, 495)  # past the file area's bottom (500 - 24)
            # Each 30-ms tick scrolls and selects again: the last line reported grows.
            uitest.until(lambda: self.g.calls("MainWindow", "rubber_band_select")
                         and self.g.calls("MainWindow", "rubber_band_select")[-1]["args"][2] > 6,
                         what="the view to scroll under the band")
        finally:
            self.x.xdotool("mouseup", "1")

if __name__ == "__main__":
    uitest.main()
