"""What assistive technology sees, through AT-SPI on a private D-Bus session:
a glyph-only button is named by its tooltip, a disabled button says so and
a button with the keyboard says it is focused, a mixed check box reports
"mixed" and is not checked, a drop-down is a combo box with its value, and a
masked field is named by its label and reports no text."""
import os
import uitest

WIDGETS = os.path.join(uitest.PAGES, "Widgets.qml")


class Accessibility(uitest.GalleryUnderX):
    component = WIDGETS
    accessible = True
    tools = ("Xvfb", "xdotool")

    @classmethod
    def gallery_started(cls):
        cls.g.command(object="triBox", set={"state": 2})

    def test_glyph_button_is_named_by_its_tooltip(self):
        button = self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Search")
        self.assertIsNotNone(button)

    def test_a_disabled_button_says_so_and_the_focused_one_has_the_keyboard(self):
        a = self.pyatspi
        later = self.node(a.ROLE_PUSH_BUTTON, "Later")
        self.assertIsNotNone(later)
        for state in (a.STATE_ENABLED, a.STATE_SENSITIVE, a.STATE_FOCUSABLE):
            self.assertFalse(later.getState().contains(state), a.stateToString(state))
        ok = self.node(a.ROLE_PUSH_BUTTON, "OK")
        self.assertTrue(ok.getState().contains(a.STATE_ENABLED))
        # A click on the page (which gives no focus), then Tab: OK has the keyboard.
        page = self.g.command(geometry=True)["items"]["page"]
        self.click_at(page["x"] + page["width"] - 4, page["y"] + page["height"] - 4)
        self.x.xdotool("key", "Tab")
        uitest.until(lambda: ok.getState().contains(a.STATE_FOCUSED), what="OK focused")
        self.assertFalse(later.getState().contains(a.STATE_FOCUSED))

    def test_mixed_check_box(self):
        box = self.node(self.pyatspi.ROLE_CHECK_BOX, "Mixed ones")
        self.assertIsNotNone(box)
        self.assertEqual(box.description, "mixed")
        self.assertFalse(box.getState().contains(self.pyatspi.STATE_CHECKED))

    def test_drop_down_is_a_combo_box_with_its_value(self):
        combo = self.node(self.pyatspi.ROLE_COMBO_BOX, "Kind of archive")
        self.assertIsNotNone(combo)
        texts = []
        for i in range(combo.childCount):
            child = combo.getChildAtIndex(i)
            texts.append(child.name)
        self.assertIn("Zip", texts)

    def test_masked_field_reports_no_text(self):
        field = self.node(self.pyatspi.ROLE_PASSWORD_TEXT)
        self.assertIsNotNone(field)
        try:
            text = field.queryText().getText(0, -1)
        except NotImplementedError:
            text = ""
        self.assertNotIn("hunter2", text)
        self.assertNotIn("hunter2", field.name + field.description)
        self.assertEqual(field.name, "Password")


if __name__ == "__main__":
    uitest.main_on_a_private_bus()
