"""What assistive technology sees, through AT-SPI on a private D-Bus session:
a glyph-only button is named by its tooltip, a mixed check box reports
"mixed" and is not checked, a drop-down is a combo box with its value, and a
masked field reports no text."""
import os
import shutil
import subprocess
import sys
import time
import unittest
import uitest

WIDGETS = os.path.join(uitest.PAGES, "Widgets.qml")


def find(node, predicate, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if predicate(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), predicate, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


class Accessibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        uitest.need("Xvfb")
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("python3-pyatspi is missing")
        import pyatspi
        cls.pyatspi = pyatspi
        # The accessibility bus must be up before the program looks for it.
        pyatspi.Registry.getDesktop(0).childCount
        cls.x = uitest.Xvfb()
        cls.g = uitest.Gallery(WIDGETS, cls.x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        cls.g.command(object="triBox", set={"state": 2})
        cls.app = None
        end = time.time() + 60  # the bridge can be slow to register on a busy machine
        while time.time() < end:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and "gallery" in (app.name or ""):
                    cls.app = app
            if cls.app is not None:
                break
            time.sleep(0.1)

    @classmethod
    def tearDownClass(cls):
        cls.g.close()
        cls.x.close()

    def node(self, role, name=None):
        """The first node of that role (and name), waited for while the tree fills."""
        self.assertIsNotNone(self.app, "the gallery is not on the accessibility bus")
        end = time.time() + 30
        while True:
            found = find(self.app, lambda n: n.getRole() == role and (name is None or n.name == name))
            if found is not None or time.time() >= end:
                return found
            time.sleep(0.2)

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
    if not os.environ.get("ORV_PRIVATE_BUS"):
        if not shutil.which("dbus-run-session"):
            print("skipped: dbus-run-session is missing")
            sys.exit(0)
        # Run again inside a private session bus; AT-SPI's bus starts on demand there.
        # pyatspi comes with the system's Python.
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        env = dict(os.environ, ORV_PRIVATE_BUS="1", NO_AT_BRIDGE="0")
        sys.exit(subprocess.call(["dbus-run-session", "--", python, *sys.argv], env=env))
    uitest.main()
