"""Real keys and pointer under Xvfb with xdotool: focus rings after Tab only,
the delayed tooltip, the check box keys and cycle, and the text field's
Escape and Alt+letter handling."""
import os
import time
import unittest
import uitest

WIDGETS = os.path.join(uitest.PAGES, "Widgets.qml")


class Interaction(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        uitest.need("Xvfb", "xdotool")
        cls.x = uitest.Xvfb()
        cls.g = uitest.Gallery(WIDGETS, cls.x.env(), ["--trace", "--answer", "KeyInput.key_pressed=true"])
        geometry = cls.g.command(geometry=True)
        cls.items = geometry["items"]
        time.sleep(0.5)

    @classmethod
    def tearDownClass(cls):
        cls.g.close()
        cls.x.close()

    def centre(self, name):
        item = self.items[name]
        return int(item["x"] + item["width"] / 2), int(item["y"] + item["height"] / 2)

    def click(self, name, button="1"):
        x, y = self.centre(name)
        self.x.xdotool("mousemove", str(x), str(y))
        time.sleep(0.1)
        self.x.xdotool("click", button)
        time.sleep(0.2)

    def prop(self, name, prop):
        return self.g.command(object=name, get=prop)["value"]

    def test_1_click_gives_no_focus_ring_tab_does(self):
        self.g.drain()
        self.click("okButton")
        self.assertEqual(len(self.g.calls("okButton", "clicked")), 1)
        self.assertIs(self.prop("okButton", "focus_visible"), False)
        self.x.xdotool("key", "Tab")
        time.sleep(0.2)
        self.assertIs(self.prop("okButton", "activeFocus"), True)
        self.assertIs(self.prop("okButton", "focus_visible"), True)

    def test_2_tooltip_after_600_ms_below_and_gone_on_press(self):
        x, y = self.centre("glyphButton")
        self.x.xdotool("mousemove", "1", "400")
        time.sleep(0.3)
        self.g.drain()
        self.x.xdotool("mousemove", str(x), str(y))
        moved = time.time()
        shown = self.g.wait_for(lambda l: l.get("changed") == "TooltipState.visible" and l.get("value") is True, 3)
        delay = time.time() - moved
        self.assertGreater(delay, 0.5)
        self.assertLess(delay, 1.5)
        item = self.items["glyphButton"]
        self.assertEqual(self.g.command(get="TooltipState.text")["value"], "Search")
        self.assertEqual(self.g.command(get="TooltipState.y")["value"], item["y"] + item["height"] + 4)
        self.assertEqual(self.g.command(get="TooltipState.x")["value"], item["x"])
        self.x.xdotool("mousedown", "1")
        hidden = self.g.wait_for(lambda l: l.get("changed") == "TooltipState.visible" and l.get("value") is False, 3)
        self.x.xdotool("mouseup", "1")
        self.assertTrue(shown and hidden)

    def test_3_check_box_space_not_return(self):
        self.click("page")  # no focus anywhere
        self.g.command(object="plainBox", set={"state": 0})
        for _ in range(12):
            if self.prop("plainBox", "activeFocus"):
                break
            self.x.xdotool("key", "Tab")
            time.sleep(0.1)
        self.assertIs(self.prop("plainBox", "activeFocus"), True)
        self.x.xdotool("key", "Return")
        time.sleep(0.2)
        self.assertEqual(self.prop("plainBox", "state"), 0)
        self.x.xdotool("key", "space")
        time.sleep(0.2)
        self.assertEqual(self.prop("plainBox", "state"), 1)

    def test_4_tristate_cycles(self):
        self.g.command(object="triBox", set={"state": 0})
        self.g.drain()
        for _ in range(3):
            self.click("triBox")
        states = [c["args"][0] for c in self.g.calls("triBox", "toggled")]
        self.assertEqual(states, [1, 2, 0])

    def test_5_escape_never_reaches_the_window(self):
        self.click("field")
        self.g.drain()
        self.x.xdotool("key", "Escape")
        time.sleep(0.3)
        self.assertEqual(len(self.g.calls("field", "escape_pressed")), 1)
        self.assertEqual(self.g.calls("page", "window_key"), [])

    def test_6_alt_letter_reaches_the_menu_keys(self):
        self.click("field")
        self.g.drain()
        self.x.xdotool("key", "alt+d")
        call = self.g.wait_for(lambda l: l.get("source") == "KeyInput" and l.get("callback") == "key_pressed", 3)
        self.assertEqual(call["args"], ["d"])
        self.assertEqual(self.prop("field", "text"), "")


if __name__ == "__main__":
    uitest.main()
