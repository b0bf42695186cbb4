"""The file log saved as CSV in the real program under a private X server,
as a user does it: the log command opens the dialog, a click on the File log
tab and on "Save as CSV…" opens the window's own file chooser (the private
session has no desktop file dialog), a typed path and Return save, and
Python's csv module reads the file: a byte-order mark, the header row and
lines ended by CR LF. An existing file is written over only after Replace."""
import csv
import os
import time

from apptest import AccessTest, main_on_a_private_bus, sqlite, until

HEADER = ["When", "Action", "Path", "Destination", "Result", "Detail"]


class FileLogExport(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)

    def save_as_csv(self, typed):
        """Opens the chooser with the button and types a path into its name field."""
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Save as CSV…"))
        name = self.node(self.pyatspi.ROLE_TEXT, "File name")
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
        self.find_app()
        # Three lines of the log, one with a comma and a quote in its path.
        for path in ("C:\\data\\one.txt", "C:\\data\\two, \"quoted\".txt", "C:\\data\\three.txt"):
            sqlite(self.db, "INSERT INTO file_log (action, path, result, created_at) VALUES "
                            f"('copy', '{path}', 'ok', 1790000000000)")
        self.assertEqual(self.home.run("--send", "run", "log", env=self.env).returncode, 0)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "File log"))

        out = self.home.path("home", "exported")
        self.save_as_csv(out)
        target = out + ".csv"  # the file type's extension is added
        until(lambda: os.path.exists(target), 20, "the file saved")
        rows = self.read_csv(target)
        self.assertEqual(rows[0], HEADER)
        # In this machine's form: what a spreadsheet or a script is handed.
        self.assertEqual(sorted(r[2] for r in rows[1:]),
                         sorted(["/data/one.txt", "/data/two, \"quoted\".txt", "/data/three.txt"]))
        self.assertTrue(all(r[1] == "copy" and r[4] == "ok" for r in rows[1:]))

        # The same name again: the chooser warns and keeps the file until Replace.
        os.truncate(target, 0)
        self.save_as_csv(target)
        replace = self.node(a.ROLE_PUSH_BUTTON, "Replace")
        time.sleep(0.5)  # room for a write, which must not come before Replace
        self.assertEqual(os.path.getsize(target), 0)
        self.click(replace)
        until(lambda: os.path.getsize(target) > 0, 20, "the file written over")
        self.assertEqual(self.read_csv(target)[0], HEADER)
        # The log dialog is still open over the window.
        self.node(a.ROLE_PUSH_BUTTON, "Save as CSV…")


if __name__ == "__main__":
    main_on_a_private_bus()
