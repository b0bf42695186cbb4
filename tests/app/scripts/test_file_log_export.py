"""The file log saved as CSV in the real program under a private X server,
as a user does it: the log command opens the dialog, a click on the File log
tab and on "Save as CSV…" opens the window's own file chooser (the private
session has no desktop file dialog), a typed path and Return save, and
Python's csv module reads the file: a byte-order mark, the header row and
lines ended by CR LF. An existing file is written over only after Replace."""
import csv
import os
import sys
import time

from apptest import AppTest, main_on_a_private_bus, need, sqlite, until

sys.path.insert(0, os.path.join(os.environ.get("ORV_SOURCE_DIR", ""), "tests", "ui", "scripts"))
import uitest  # noqa: E402
from uitest import Xvfb  # noqa: E402

HEADER = ["When", "Action", "Path", "Destination", "Result", "Detail"]


class FileLogExport(AppTest):
    def setUp(self):
        super().setUp()
        need("Xvfb", "xdotool", "sqlite3")
        self.pyatspi = uitest.atspi()
        self.x = Xvfb("1400x900")
        self.db = self.home.path("data", "orv.db")
        self.env = self.home.env(platform="xcb", DISPLAY=self.x.display, ORVANEL_DB=self.db,
                                 QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)

    def tearDown(self):
        self.x.close()
        super().tearDown()

    def find_app(self):
        def look():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                if a is not None and "orvanel" in (a.name or "").lower():
                    return a
            return None
        return until(look, 60, "the program on the accessibility bus")

    def node(self, app, role, name, timeout=20.0):
        found = uitest.wait_accessible(app, lambda n: n.getRole() == role and n.name == name, timeout)
        self.assertIsNotNone(found, f"no {role} named {name!r}")
        return found

    def click(self, node):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.x.xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2))
        time.sleep(0.3)
        self.x.xdotool("click", "1")

    def save_as_csv(self, app, typed):
        """Opens the chooser with the button and types a path into its name field."""
        self.click(self.node(app, self.pyatspi.ROLE_PUSH_BUTTON, "Save as CSV…"))
        name = self.node(app, self.pyatspi.ROLE_TEXT, "File name")
        until(lambda: name.getState().contains(self.pyatspi.STATE_FOCUSED), 20, "the name field focused")
        # The suggested name is selected: typing replaces it.
        self.x.xdotool("type", "--delay", "30", typed)
        self.x.xdotool("key", "Return")

    def read_csv(self, path):
        with open(path, "rb") as f:
            raw = f.read()
        self.assertTrue(raw.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
        self.assertTrue(raw.endswith(b"\r\n"))
        self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))
        with open(path, newline="", encoding="utf-8-sig") as f:
            return list(csv.reader(f))

    def test_save_as_csv_through_the_chooser(self):
        a = self.pyatspi
        self.home.start_ready(self.folder, env=self.env)
        app = self.find_app()
        # Three lines of the log, one with a comma and a quote in its path.
        for path in ("C:\\data\\one.txt", "C:\\data\\two, \"quoted\".txt", "C:\\data\\three.txt"):
            sqlite(self.db, "INSERT INTO file_log (action, path, result, created_at) VALUES "
                            f"('copy', '{path}', 'ok', 1790000000000)")
        self.assertEqual(self.home.run("--send", "run", "log", env=self.env).returncode, 0)
        self.click(self.node(app, a.ROLE_PUSH_BUTTON, "File log"))

        out = self.home.path("home", "exported")
        self.save_as_csv(app, out)
        target = out + ".csv"  # the file type's extension is added
        until(lambda: os.path.exists(target), 20, "the file saved")
        rows = self.read_csv(target)
        self.assertEqual(rows[0], HEADER)
        self.assertEqual(sorted(r[2] for r in rows[1:]),
                         sorted(["C:\\data\\one.txt", "C:\\data\\two, \"quoted\".txt", "C:\\data\\three.txt"]))
        self.assertTrue(all(r[1] == "copy" and r[4] == "ok" for r in rows[1:]))

        # The same name again: the chooser warns and keeps the file until Replace.
        os.truncate(target, 0)
        self.save_as_csv(app, target)
        replace = self.node(app, a.ROLE_PUSH_BUTTON, "Replace")
        time.sleep(0.5)
        self.assertEqual(os.path.getsize(target), 0)
        self.click(replace)
        until(lambda: os.path.getsize(target) > 0, 20, "the file written over")
        self.assertEqual(self.read_csv(target)[0], HEADER)
        # The log dialog is still open over the window.
        self.node(app, a.ROLE_PUSH_BUTTON, "Save as CSV…")


if __name__ == "__main__":
    main_on_a_private_bus()
