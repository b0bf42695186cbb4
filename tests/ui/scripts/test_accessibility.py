"""What assistive technology sees, through AT-SPI on a private D-Bus session:
a glyph-only button is named by its tooltip, a mixed check box reports
"mixed" and is not checked, a drop-down is a combo box with its value, and a
masked field reports no text."""
import os
import uitest

WIDGETS = os.path.join(uitest.PAGES, "Widgets.qml")


class Accessibility(uitest.GalleryUnderX):
    component = WIDGETS
    accessible = True

    @classmethod
    def gallery_started(cls):
        cls.g.command(object="triBox", set={"state": 2})

    def test_glyph_button_is_named_by_its_tooltip(self):
        button = self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Search")
        self.assertIsNotNone(button)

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


if __name__ == "__main__":
    uitest.main_on_a_private_bus()
