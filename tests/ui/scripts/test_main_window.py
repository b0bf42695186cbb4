"""The whole main window in the gallery under Xvfb, with two displays: where
the displays and the splitter are (pixel probes), dragging and double-clicking
the splitter with xdotool, the bands' heights, the popup menu's frame, keys
and pointer, the menu bar's hover switching, and the shared dialog frame with
a test card."""
import json
import os
import time
import uitest

MAIN = "window/MainWindow.qml"
CARD = os.path.join(uitest.PAGES, "DialogCard.qml")
BORDER = "E5E5E5"      # the displays' frame, light
BACKGROUND = "F3F3F3"  # the window, light
SURFACE = "FFFFFF"

# Neither display is the active one: both frames take the plain border.
WINDOW = {"tree_shown": False, "displays_model": [{"display": 0}, {"display": 1}],
          "menu_titles": ["File", "Edit", "View", "Go", "Tools", "Help"],
          "menu_title_prefixes": ["", "", "", "", "T", ""],
          "menu_access_letters": ["F", "E", "V", "G", "o", "H"]}


def rows(count, separators=()):
    return [{"label": f"Row {i}", "separator": i in separators} for i in range(count)]


def close_to(hex_colour, expected, tolerance=3):
    a = [int(hex_colour[i:i + 2], 16) for i in (0, 2, 4)]
    b = [int(expected[i:i + 2], 16) for i in (0, 2, 4)]
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class UnderX(uitest.GalleryUnderX):
    """A gallery of `component` with the window's globals on a private X server."""
    component = MAIN
    screen = "1600x1200"
    tools = ("Xvfb", "xdotool", "convert")
    extra = []

    @classmethod
    def gallery_args(cls):
        return ["--size", "1016x840", "--globals", json.dumps({"MainWindow": WINDOW}), *cls.extra]

    @classmethod
    def gallery_started(cls):
        geometry = cls.g.command(geometry=True)
        cls.origin = (geometry["x"], geometry["y"])

    def at(self, x, y):
        """Window coordinates to screen coordinates for xdotool."""
        return str(int(self.origin[0] + x)), str(int(self.origin[1] + y))


class MainWindowUnderX(UnderX):
    extra = ["--trace", "--answer", "MainWindow.popup_rows_event=true"]

    def setUp(self):
        self.g.command(set={"MainWindow.popup_menu_open": False, "MainWindow.open_menu": -1,
                            "MainWindow.vertical": False, "MainWindow.split": 0.5,
                            "MainWindow.command_rows": [], "MainWindow.jobs_bar_shown": False,
                            "ToolsState.panel_open": False, "ToolsState.panel_kind": 0,
                            # The favourites row is the main window's own test.
                            "MainWindow.favorites_bar_shown": False})
        self.g.command(resize=[1016, 840])
        self.g.drain()

    def png(self, name):
        path = os.path.join(uitest.OUT, f"main_window_{name}.png")
        self.assertTrue(self.g.command(png=path)["done"])
        return path

    def items(self):
        return self.g.command(geometry=True)["items"]

    def test_1_displays_and_splitter_by_pixels(self):
        # In a 1000-px area at 0.5 the splitter covers 496-504 (x 504-512 in the window).
        png = self.png("half")
        self.assertEqual(uitest.pixel(png, 8 + 495, 400), BORDER)
        self.assertEqual(uitest.pixel(png, 8 + 496, 400), BACKGROUND)
        self.assertEqual(uitest.pixel(png, 8 + 503, 400), BACKGROUND)
        self.assertEqual(uitest.pixel(png, 8 + 504, 400), BORDER)
        # At 0.95 the first display is 792 px.
        self.g.command(set={"MainWindow.split": 0.95})
        png = self.png("095")
        self.assertEqual(uitest.pixel(png, 8 + 791, 400), BORDER)
        self.assertEqual(uitest.pixel(png, 8 + 792, 400), BACKGROUND)
        self.assertEqual(uitest.pixel(png, 8 + 800, 400), BORDER)
        # A 300-px area: 146 and 146 whatever the ratio.
        self.g.command(resize=[316, 840])
        png = self.png("narrow")
        self.assertEqual(uitest.pixel(png, 8 + 145, 400), BORDER)
        self.assertEqual(uitest.pixel(png, 8 + 146, 400), BACKGROUND)
        self.assertEqual(uitest.pixel(png, 8 + 154, 400), BORDER)
        self.assertEqual(uitest.pixel(png, 8 + 299, 400), BORDER)
        # Stacked in a 1000-px high area splits the height the same way.
        self.g.command(set={"MainWindow.vertical": True, "MainWindow.split": 0.5})
        self.g.command(resize=[1016, 1036])
        png = self.png("stacked")
        self.assertEqual(uitest.pixel(png, 400, 28 + 495), BORDER)
        self.assertEqual(uitest.pixel(png, 400, 28 + 496), BACKGROUND)
        self.assertEqual(uitest.pixel(png, 400, 28 + 504), BORDER)

    def test_2_dragging_clamps_and_reports_once(self):
        self.x.xdotool("mousemove", *self.at(8 + 500, 400))
        self.x.xdotool("mousedown", "1")
        for x in range(520, 1020, 50):
            self.x.xdotool("mousemove", *self.at(x, 400))
        self.x.xdotool("mousemove", *self.at(1015, 400))
        uitest.until(lambda: self.g.command(get="MainWindow.split")["value"] == 0.95, what="split at 0.95")
        self.assertEqual(self.g.calls("MainWindow", "split_changed"), [])
        self.x.xdotool("mouseup", "1")
        calls = self.g.wait_calls("MainWindow", "split_changed")
        self.assertEqual(len(calls), 1)
        self.assertEqual(calls[0]["args"], [0.95])
        # To the other end.
        self.g.drain()
        self.x.xdotool("mousemove", *self.at(8 + 796, 400))
        self.x.xdotool("mousedown", "1")
        for x in range(760, -40, -80):
            self.x.xdotool("mousemove", *self.at(max(x, 0), 400))
        self.x.xdotool("mouseup", "1")
        calls = self.g.wait_calls("MainWindow", "split_changed")
        self.assertEqual([c["args"] for c in calls], [[0.05]])
        # A double-click puts it back in the middle.
        self.g.drain()
        self.x.xdotool("mousemove", *self.at(8 + 204, 400))
        self.x.xdotool("click", "--repeat", "2", "--delay", "60", "1")
        uitest.until(lambda: self.g.command(get="MainWindow.split")["value"] == 0.5, what="split back at 0.5")
        calls = self.g.wait_calls("MainWindow", "split_changed", 2)
        self.assertEqual(calls[-1]["args"], [0.5])

    def test_3_bands_take_their_height_from_the_body(self):
        top, bottom = 28, 840 - 8 - 1  # the first display's top and bottom border rows
        cases = [
            ({"MainWindow.command_rows": [{"name": "A"}, {"name": "B"}]}, top + 88, bottom),
            ({"ToolsState.panel_open": True}, top + 88, bottom - 300),
            ({"ToolsState.panel_kind": 1}, top + 88, bottom - 360),
            ({"ToolsState.panel_kind": 2}, top + 88, bottom - 200),
            # The jobs strip lies over the body's bottom: the display keeps its height under it.
            ({"ToolsState.panel_open": False, "MainWindow.jobs_bar_shown": True}, top + 88, None),
            ({"MainWindow.command_rows": [], "MainWindow.jobs_bar_shown": False}, top, bottom),
        ]
        for change, first, last in cases:
            with self.subTest(change):
                self.g.command(set=change)
                png = self.png("bands")
                self.assertEqual(uitest.pixel(png, 300, first), BORDER)
                self.assertEqual(uitest.pixel(png, 300, first - 1), BACKGROUND)
                if last is None:
                    # The strip's top line, 48 px above the window's bottom, over the display.
                    self.assertEqual(uitest.pixel(png, 300, 840 - 48), BORDER)
                    self.assertNotEqual(uitest.pixel(png, 300, 840 - 48 - 1), BACKGROUND)
                    continue
                self.assertEqual(uitest.pixel(png, 300, last), BORDER)
                self.assertEqual(uitest.pixel(png, 300, last + 1), BACKGROUND)

    def open_popup(self, count, separators=(), x=100, y=100, height=None, menu=-1):
        height = height if height is not None else min(10 + sum(9 if i in separators else 32 for i in range(count)),
                                                      max(840 - 16, 200))
        self.g.command(set={"MainWindow.popup_rows": rows(count, separators), "MainWindow.popup_height": height,
                            "MainWindow.popup_x": x, "MainWindow.popup_y": y, "MainWindow.popup_is_menu": True,
                            "MainWindow.completion_row": -1, "MainWindow.open_menu": menu})
        self.g.command(set={"MainWindow.popup_menu_open": True})

    def test_4_popup_frames(self):
        # Three rows and a separator: a 115-px frame.
        self.open_popup(4, separators=(2,))
        png = self.png("popup_small")
        self.assertEqual(uitest.pixel(png, 250, 100), BORDER)
        self.assertEqual(uitest.pixel(png, 250, 101), SURFACE)
        self.assertEqual(uitest.pixel(png, 250, 213), SURFACE)
        self.assertEqual(uitest.pixel(png, 250, 214), BORDER)
        # 30 rows in a 700-px window: 684 px with a scroll bar; at (W - 100, 50) its left edge is at W - 308.
        self.g.command(set={"MainWindow.popup_menu_open": False})
        self.g.command(resize=[1016, 700])
        self.open_popup(30, x=1016 - 100, y=50, height=684)
        png = self.png("popup_long")
        left = 1016 - 308
        self.assertEqual(uitest.pixel(png, left, 300), BORDER)
        self.assertEqual(uitest.pixel(png, left + 1, 300), SURFACE)
        self.assertEqual(uitest.pixel(png, left + 150, 8), BORDER)          # pushed up to 8 px from the bottom
        self.assertEqual(uitest.pixel(png, left + 150, 8 + 683), BORDER)
        self.assertEqual(uitest.pixel(png, left + 4 + 280 + 7, 8 + 4 + 10), "8A8A8A")  # the thumb at rest

    def test_5_popup_keys_and_pointer(self):
        self.open_popup(30, height=684, y=8)
        # A press on the frame's own margin gives the window the pointer's focus and chooses nothing.
        self.x.xdotool("mousemove", *self.at(102, 300))
        self.x.xdotool("click", "1")
        self.g.drain()
        for key, changed in (("Down", 0), ("Down", 1), ("Up", 0)):
            self.x.xdotool("key", key)
            self.g.wait_for(lambda l: l.get("changed") == "MainWindow.completion_row" and l.get("value") == changed)
        self.x.xdotool("key", "Return")
        self.assertEqual(self.g.wait_calls("MainWindow", "popup_choose")[0]["args"], [0])
        self.x.xdotool("key", "a")
        self.assertEqual(self.g.wait_calls("MainWindow", "popup_rows_event")[0]["args"], ["a"])
        # The highlighted row stays in view.
        for _ in range(29):
            self.x.xdotool("key", "Down")
        uitest.until(lambda: self.g.command(get="MainWindow.completion_row")["value"] == 29, what="last row")
        uitest.until(lambda: self.g.command(object="popupList", get="contentY")["value"] >= 29 * 32 + 32 - 676 - 1,
                     what="the last row in view")
        self.x.xdotool("key", "Escape")
        self.assertEqual(self.g.wait_calls("MainWindow", "close_popup_menu")[0]["args"], [True])
        # A press outside.
        self.g.drain()
        self.x.xdotool("mousemove", *self.at(700, 500))
        self.x.xdotool("click", "1")
        self.assertEqual(self.g.wait_calls("MainWindow", "close_popup_menu")[0]["args"], [True])

    def test_6_menu_bar(self):
        titles = self.items()
        file_, view = titles["menuTitle0"], titles["menuTitle2"]
        # A right click on a title logs nothing.
        self.x.xdotool("mousemove", *self.at(file_["x"] - self.origin[0] + 5, 12))
        self.x.xdotool("click", "3")
        self.g.sync()
        self.assertEqual(self.g.calls("MainWindow", "open_menubar_menu"), [])
        self.assertEqual(self.g.calls("MainWindow", "show_toolbar_item_menu"), [])
        # A left press asks for the menu below the title.
        self.x.xdotool("click", "1")
        call = self.g.wait_calls("MainWindow", "open_menubar_menu")[0]
        self.assertEqual(call["args"], [0, 8, 26])
        # While that menu is shown, pointing at another title switches to it, once.
        self.open_popup(4, x=8, y=26, menu=0)
        self.g.drain()
        self.x.xdotool("mousemove", *self.at(view["x"] - self.origin[0] + 5, 12))
        self.x.xdotool("mousemove", *self.at(view["x"] - self.origin[0] + 9, 14))
        self.g.wait_calls("MainWindow", "show_menubar_menu")
        time.sleep(0.3)  # room for a second call, which must not come
        calls = self.g.calls("MainWindow", "show_menubar_menu")
        self.assertEqual(len(calls), 1)
        self.assertEqual(calls[0]["args"][0], 2)


    def test_7_notice_buttons(self):
        self.g.command(set={"MainWindow.notice_title": "Copied 3 items", "MainWindow.notice_message": "In Documents.",
                            "MainWindow.notice_action": "", "MainWindow.notice_open": True})
        items = self.items()
        self.assertNotIn("noticeAction", items)  # no text, no button
        self.g.command(set={"MainWindow.notice_action": "Undo"})
        items = self.items()
        for name, callback in (("noticeAction", "notice_action_clicked"), ("noticeDismiss", "dismiss_notice")):
            item = items[name]
            self.x.xdotool("mousemove", str(int(item["x"] + item["width"] / 2)), str(int(item["y"] + item["height"] / 2)))
            self.x.xdotool("click", "1")
            self.assertEqual(len(self.g.wait_calls("MainWindow", callback)), 1)
        # The bar stays until the application clears the flag.
        self.assertIn("noticeBar", self.items())
        self.g.command(set={"MainWindow.notice_open": False})


class DialogFrameUnderX(UnderX):
    component = CARD

    def open_card(self, open_=True):
        self.g.command(object="cardHost", set={"open": open_})

    def test_1_backdrop_dims_and_swallows(self):
        self.open_card()
        png = os.path.join(uitest.OUT, "dialog_card_light.png")
        self.g.command(png=png)
        # Window background and a display under the light scrim (black at 0x30).
        self.assertTrue(close_to(uitest.pixel(png, 3, 400), "C5C5C5"), uitest.pixel(png, 3, 400))
        self.assertTrue(close_to(uitest.pixel(png, 100, 400), "CFCFCF"), uitest.pixel(png, 100, 400))
        self.g.command(set={"MainWindow.theme_mode": 2})
        png = os.path.join(uitest.OUT, "dialog_card_dark.png")
        self.g.command(png=png)
        self.assertTrue(close_to(uitest.pixel(png, 3, 400), "101010"), uitest.pixel(png, 3, 400))
        self.g.command(set={"MainWindow.theme_mode": 1})
        # A click on the backdrop reaches nothing behind it.
        self.g.drain()
        for x, y in ((3, 400), (100, 400), (30, 12)):
            self.x.xdotool("mousemove", *self.at(x, y))
            self.x.xdotool("click", "1")
        self.g.sync()
        self.assertEqual([l for l in self.g.seen if l.get("source") == "MainWindow"], [])
        self.open_card(False)

    def test_2_escape_declines_and_every_opening_is_fresh(self):
        self.open_card()
        field = self.g.command(geometry=True)["items"]["cardField"]
        self.x.xdotool("mousemove", *self.at(field["x"] - self.origin[0] + 20, field["y"] - self.origin[1] + 16))
        self.x.xdotool("click", "1")
        self.x.xdotool("type", "hello")
        uitest.until(lambda: self.g.command(object="cardField", get="text")["value"] == "hello", what="typed text")
        self.g.drain()
        self.x.xdotool("key", "Escape")
        self.assertEqual(self.g.wait_calls("MainWindow", "answer_delete_confirmation")[0]["args"], [False])
        self.open_card(False)
        self.open_card(True)
        self.assertEqual(self.g.command(object="cardField", get="text")["value"], "")
        self.open_card(False)

    def test_3_a_tall_card_keeps_its_footer_on_screen(self):
        self.g.command(object="page", set={"tall": True})
        self.g.command(resize=[720, 480])
        self.open_card()
        items = self.g.command(geometry=True)["items"]
        footer, panel = items["dialogFooter"], items["dialogPanel"]
        self.assertEqual(panel["y"] - self.origin[1], 16)
        self.assertEqual(panel["height"], 480 - 32)
        self.assertLessEqual(footer["y"] - self.origin[1] + footer["height"], 480 - 16)
        png = os.path.join(uitest.OUT, "dialog_card_tall.png")
        self.g.command(png=png)
        self.open_card(False)
        self.g.command(object="page", set={"tall": False})


if __name__ == "__main__":
    uitest.main()
