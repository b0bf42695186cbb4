"""What assistive technology sees, through AT-SPI on a private D-Bus session:
a glyph-only button is named by its tooltip, a mixed check box reports
"mixed" and is not checked, a drop-down is a combo box with its value, and a
masked field reports no text."""
import os
import unittest
import uitest

WIDGETS = os.path.join(uitest.PAGES, "Widgets.qml")


class Accessibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        uitest.need("Xvfb")
        cls.pyatspi = pyatspi = uitest.atspi()
        cls.x = uitest.Xvfb()
        cls.g = uitest.Gallery(WIDGETS, cls.x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        cls.g.command(object="triBox", set={"state": 2})
        cls.app = uitest.gallery_on_the_bus(pyatspi)

    @classmethod
    def tearDownClass(cls):
        cls.g.close()
        cls.x.close()

    def node(self, role, name=None):
        """The first node of that role (and name), waited for while the tree fills."""
        self.assertIsNotNone(self.app, "the gallery is not on the accessibility bus")
        return uitest.wait_accessible(self.app, lambda n: n.getRole() == role and (name is None or n.name == name))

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
