"""Real keys and pointer under Xvfb with xdotool: focus rings after Tab only,
the delayed tooltip, the check box keys and cycle, and the text field's
Escape and Alt+letter handling. Every step waits for what the gallery reports,
never for a fixed time, so a busy machine only makes it slower."""
import os
import time
import uitest

WIDGETS = os.path.join(uitest.PAGES, "Widgets.qml")
F5 = "\uf708"


class Interaction(uitest.GalleryUnderX):
    component = WIDGETS
    tools = ("Xvfb", "xdotool")

    @classmethod
    def gallery_args(cls):
        return ["--trace", "--answer", "KeyInput.key_pressed=true"]

    @classmethod
    def gallery_started(cls):
        cls.items = cls.g.command(geometry=True)["items"]

    def centre(self, name):
        item = self.items[name]
        return int(item["x"] + item["width"] / 2), int(item["y"] + item["height"] / 2)

    def click(self, name, button="1"):
        self.click_at(*self.centre(name), button)

    def prop(self, name, prop):
        return self.g.command(object=name, get=prop)["value"]

    def focus(self, name):
        """Clicks on the page (focus nowhere), then presses Tab until `name` has the focus."""
        self.click("page")
        for _ in range(12):
            if self.prop(name, "activeFocus"):
                return
            self.x.xdotool("key", "Tab")
            try:
                uitest.until(lambda: self.prop(name, "activeFocus"), 2)
            except AssertionError:
                pass
        self.fail(f"Tab never reached {name}")

    def window_key(self, key):
        """Waits until `key` has reached the page, which sees every key no widget consumed."""
        self.g.wait_for(lambda l: l.get("source") == "page" and l.get("callback") == "window_key"
                        and l.get("args") == [key])

    def test_1_click_gives_no_focus_ring_tab_does(self):
        self.g.drain()
        self.click("okButton")
        self.assertEqual(len(self.g.wait_calls("okButton", "clicked")), 1)
        self.assertIs(self.prop("okButton", "focus_visible"), False)
        self.x.xdotool("key", "Tab")
        uitest.until(lambda: self.prop("okButton", "activeFocus"), what="focus by Tab")
        self.assertIs(self.prop("okButton", "focus_visible"), True)

    def test_2_tooltip_after_600_ms_below_and_gone_on_press(self):
        x, y = self.centre("glyphButton")
        self.x.xdotool("mousemove", "1", "400")
        self.g.drain()
        # Timed from before the move is sent: the pointer can only arrive later,
        # so however slow the machine, the measured rest is never too short.
        moved = time.time()
        self.x.xdotool("mousemove", str(x), str(y))
        self.g.wait_for(lambda l: l.get("changed") == "TooltipState.visible" and l.get("value") is True)
        self.assertGreater(time.time() - moved, 0.55)
        item = self.items["glyphButton"]
        self.assertEqual(self.g.command(get="TooltipState.text")["value"], "Search")
        self.assertEqual(self.g.command(get="TooltipState.y")["value"], item["y"] + item["height"] + 4)
        self.assertEqual(self.g.command(get="TooltipState.x")["value"], item["x"])
        self.x.xdotool("mousedown", "1")
        self.g.wait_for(lambda l: l.get("changed") == "TooltipState.visible" and l.get("value") is False)
        self.x.xdotool("mouseup", "1")

    def test_3_check_box_space_not_return(self):
        self.g.command(object="plainBox", set={"state": 0})
        self.focus("plainBox")
        self.g.drain()
        self.x.xdotool("key", "Return")
        self.window_key("\n")  # Return went past the check box
        self.assertEqual(self.prop("plainBox", "state"), 0)
        self.x.xdotool("key", "space")
        self.assertEqual(self.g.wait_calls("plainBox", "toggled")[0]["args"], [1])
        self.assertEqual(self.prop("plainBox", "state"), 1)

    def test_4_tristate_cycles(self):
        self.g.command(object="triBox", set={"state": 0})
        self.g.drain()
        for count in range(1, 4):
            self.click("triBox")
            self.g.wait_calls("triBox", "toggled", count)
        states = [c["args"][0] for c in self.g.calls("triBox", "toggled")]
        self.assertEqual(states, [1, 2, 0])

    def test_5_escape_never_reaches_the_window(self):
        self.click("field")
        uitest.until(lambda: self.prop("field", "input.activeFocus"), what="focus by a click")
        self.g.drain()
        self.x.xdotool("key", "Escape")
        self.g.wait_calls("field", "escape_pressed")
        # A key the field leaves alone, sent after Escape, reaches the window;
        # by then Escape would have arrived there too.
        self.x.xdotool("key", "F5")
        self.window_key(F5)
        self.assertEqual([c["args"] for c in self.g.calls("page", "window_key")], [])

    def test_6_alt_letter_reaches_the_menu_keys(self):
        self.click("field")
        uitest.until(lambda: self.prop("field", "input.activeFocus"), what="focus by a click")
        self.g.drain()
        self.x.xdotool("key", "alt+d")
        call = self.g.wait_for(lambda l: l.get("source") == "KeyInput" and l.get("callback") == "key_pressed")
        self.assertEqual(call["args"], ["d"])
        self.assertEqual(self.prop("field", "text"), "")


if __name__ == "__main__":
    uitest.main()
