"""The file list as assistive technology sees it, through AT-SPI on a private
D-Bus session: rows are list items named by the item with a description of
its type, size and date and their selected state; a group heading is a
button with its count; a sorted column title says so."""
import json
import os
import shutil
import subprocess
import sys
import time
import unittest
import uitest
from test_accessibility import find
from displays import COLUMNS, display, folder, globals_for, item

PANE = "display/DisplayPane.qml"


class FileListAccessibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        uitest.need("Xvfb")
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("python3-pyatspi is missing")
        import pyatspi
        cls.pyatspi = pyatspi
        pyatspi.Registry.getDesktop(0).childCount
        cls.x = uitest.Xvfb()
        columns = [dict(COLUMNS[0], sort_mark=0, sort_level=0), COLUMNS[1], COLUMNS[2],
                   dict(COLUMNS[3], sort_mark=2, sort_level=2)]
        rows = [{"is_heading": True, "heading": "Texts", "group_count": 2},
                item("notes.txt", selected=True), item("todo.txt"),
                {"is_heading": True, "heading": "Folders", "group_count": 1}, folder("Photos")]
        g = globals_for(display(rows, columns=columns))
        cls.g = uitest.Gallery(PANE, cls.x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                               ["--size", "1000x400", "--props", json.dumps({"display": 0}),
                                "--globals", json.dumps(g)])
        cls.app = None
        end = time.time() + 60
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

    def node(self, role, name):
        self.assertIsNotNone(self.app, "the gallery is not on the accessibility bus")
        end = time.time() + 30
        while True:
            found = find(self.app, lambda n: n.getRole() == role and n.name == name)
            if found is not None or time.time() >= end:
                return found
            time.sleep(0.2)

    def test_rows_are_named_list_items_with_a_description(self):
        row = self.node(self.pyatspi.ROLE_LIST_ITEM, "notes.txt")
        self.assertIsNotNone(row)
        self.assertEqual(row.description, "Text document, 12 KB, modified 2026-03-04 11:22")
        self.assertTrue(row.getState().contains(self.pyatspi.STATE_SELECTED))
        other = self.node(self.pyatspi.ROLE_LIST_ITEM, "todo.txt")
        self.assertFalse(other.getState().contains(self.pyatspi.STATE_SELECTED))
        # A folder has no size: nothing stands between the separators.
        photos = self.node(self.pyatspi.ROLE_LIST_ITEM, "Photos")
        self.assertEqual(photos.description, "File folder, , modified 2026-03-04 11:22")

    def test_group_headings_are_buttons_with_their_count(self):
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Texts, 2 items"))
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Folders, 1 item"))

    def test_column_titles_tell_the_sort(self):
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Name"))
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Size, sorted descending, sort key 2"))


if __name__ == "__main__":
    if not os.environ.get("ORV_PRIVATE_BUS"):
        if not shutil.which("dbus-run-session"):
            print("skipped: dbus-run-session is missing")
            sys.exit(0)
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        env = dict(os.environ, ORV_PRIVATE_BUS="1", NO_AT_BRIDGE="0")
        sys.exit(subprocess.call(["dbus-run-session", "--", python, *sys.argv], env=env))
    uitest.main()
