"""The tool band as a user meets it, under Xvfb with xdotool: typing a name
and Enter starts a search, Escape closes, the tabs switch tools, a result
row's tick box and a double click raise their row; and through AT-SPI on a
private D-Bus session: the tick boxes are check boxes named after their item,
the choice fields combo boxes with their value. Every step waits for what the
gallery reports."""
import json
import os
import shutil
import subprocess
import sys
import uitest

ROWS = [
    {"name": "2024\\beach.jpg", "left": "1,206 KB", "right": "\u2014", "reason": "only on the left",
     "action": 1, "ticked": True, "folder": False, "mark": "\u2192"},
    {"name": "notes.txt", "left": "1 KB", "right": "2 KB", "reason": "newer on the right",
     "action": 4, "ticked": False, "folder": False, "mark": "!"},
    {"name": "same.jpg", "left": "3 KB", "right": "3 KB", "reason": "the same", "action": 0,
     "ticked": False, "folder": False, "mark": "="},
]
STATE = {
    "ToolsState": {
        "panel_open": True, "panel_kind": 1, "find_flag": True,
        "find_kind_label": "Files and folders", "find_name_mode_label": "Text or wildcards",
        "sync_direction_text": "Left to right (right matches left)", "sync_method_text": "Size and date",
        "sync_filter_text": "Filter: none", "sync_stage": 2, "sync_rows": ROWS,
        "dupes_label": "Contents (exact)",
    }
}


class Band(uitest.GalleryUnderX):
    """The tool band in the gallery."""
    component = "tools/ToolPanelColumn.qml"
    screen = "1400x400"

    @classmethod
    def gallery_args(cls):
        return ["--size", "1360x360", "--trace", "--globals", json.dumps(STATE)]


class ToolBandKeys(Band):
    tools = ("Xvfb", "xdotool")

    def rect(self, name):
        return self.g.command(geometry=True)["items"][name]

    def click(self, name, button="1", dx=None, repeat=1):
        r = self.rect(name)
        self.click_at(r["x"] + (dx if dx is not None else r["width"] / 2), r["y"] + r["height"] / 2, button, repeat)

    def test_1_tick_box_and_double_click_raise_their_row(self):
        self.g.drain()
        view = self.rect("syncRowsView")
        # The tick box of the second row, 8 px into the row and centred in it.
        x, y = int(view["x"] + 18), int(view["y"] + 28 + 14)
        self.x.xdotool("mousemove", str(x), str(y))
        self.x.xdotool("click", "1")
        calls = self.g.wait_calls("ToolsState", "sync_toggle_row")
        self.assertEqual(calls[0]["args"], [1])
        self.x.xdotool("mousemove", str(x + 200), str(int(view["y"] + 2 * 28 + 14)))
        self.x.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        opened = self.g.wait_calls("ToolsState", "sync_open_row")
        self.assertEqual(opened[0]["args"], [2])
        self.assertEqual(len(self.g.calls("ToolsState", "sync_toggle_row")), 1)

    def test_2_tabs_switch_tools_and_tell_the_toolbars(self):
        self.g.drain()
        self.click("findTab")
        self.g.wait_for(lambda l: l.get("changed") == "ToolsState.panel_kind" and l.get("value") == 0)
        self.g.wait_calls("ToolsState", "toolbar_refresh")

    def test_3_a_name_and_enter_start_the_search_escape_closes(self):
        self.g.command(set={"ToolsState.panel_kind": 0})
        uitest.until(lambda: "findName" in self.g.command(geometry=True)["items"], what="the find panel")
        self.g.drain()
        self.click("findName")
        self.x.xdotool("type", "--delay", "30", "*.png")
        self.x.xdotool("key", "Return")
        self.g.wait_calls("ToolsState", "find_start")
        self.assertEqual(self.g.command(get="ToolsState.find_name")["value"], "*.png")
        self.x.xdotool("key", "Escape")
        self.g.wait_calls("ToolsState", "close")


class ToolBandAccessibility(Band):
    accessible = True

    def test_tick_boxes_are_named_after_their_item(self):
        ticked = self.node(self.pyatspi.ROLE_CHECK_BOX, "Include 2024\\beach.jpg")
        self.assertIsNotNone(ticked)
        self.assertTrue(ticked.getState().contains(self.pyatspi.STATE_CHECKED))
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_CHECK_BOX, "Include notes.txt"))
        # A row with nothing to do has none.
        self.assertIsNone(uitest.find_accessible(self.app, lambda n: n.name == "Include same.jpg"))

    def test_choices_are_combo_boxes_and_the_card_is_named(self):
        combo = self.node(self.pyatspi.ROLE_COMBO_BOX, "Direction")
        self.assertIsNotNone(combo)
        texts = [combo.getChildAtIndex(i).name for i in range(combo.childCount)]
        self.assertIn("Left to right (right matches left)", texts)
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Close the panel"))
        self.assertIsNotNone(uitest.find_accessible(self.app, lambda n: n.name == "Synchronize" and n.childCount > 0))


if __name__ == "__main__":
    if not os.environ.get("ORV_PRIVATE_BUS"):
        if not shutil.which("dbus-run-session"):
            uitest.exit_missing("dbus-run-session is missing")
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        env = dict(os.environ, ORV_PRIVATE_BUS="1", NO_AT_BRIDGE="0")
        sys.exit(subprocess.call(["dbus-run-session", "--", python, *sys.argv], env=env))
    uitest.main()
