"""The site manager in the real program under a private X server, as a user
meets it: what assistive technology reads of it (names and roles, through
AT-SPI on a private D-Bus session), and the new-folder question opened by a
mouse click on its button taking the keyboard, so a typed name makes the
folder of sites in the store."""
import os
import sys
import time

from apptest import AppTest, main_on_a_private_bus, need, sqlite, until

sys.path.insert(0, os.path.join(os.environ.get("ORV_SOURCE_DIR", ""), "tests", "ui", "scripts"))
import uitest  # noqa: E402
from uitest import Xvfb  # noqa: E402


class SiteManagerInTheWindow(AppTest):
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

    def inside(self, node, box):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return box.x <= e.x and e.x + e.width <= box.x + box.width and box.y <= e.y and e.y + e.height <= box.y + box.height

    def node(self, app, role, name, within=None, timeout=20.0):
        found = uitest.wait_accessible(
            app, lambda n: n.getRole() == role and n.name == name and (within is None or self.inside(n, within)), timeout)
        self.assertIsNotNone(found, f"no {role} named {name!r}")
        return found

    def click(self, node):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.x.xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2))
        time.sleep(0.3)
        self.x.xdotool("click", "1")

    def test_names_and_roles_and_a_folder_typed_after_a_click(self):
        a = self.pyatspi
        self.home.start_ready(self.folder, env=self.env)
        app = self.find_app()
        self.assertEqual(self.home.run("--send", "run", "ftp", env=self.env).returncode, 0)

        # The dialog is a group named by its title; its parts carry their names and roles.
        dialog = self.node(app, a.ROLE_PANEL, "FTP and SFTP sites")
        box = dialog.queryComponent().getExtents(a.DESKTOP_COORDS)
        self.node(app, a.ROLE_LABEL, "Servers", box)
        self.node(app, a.ROLE_LIST_ITEM, "Quick connect", box)
        for name in ("Server", "Port", "User name", "Folder to open"):
            self.node(app, a.ROLE_TEXT, name, box)
        for name in ("New site", "New folder", "Delete", "Close", "Save as a site", "Connect"):
            self.node(app, a.ROLE_PUSH_BUTTON, name, box)

        # A click on New folder: the question's box has the keyboard, the typed name makes the folder.
        for name in ("Clients", "Second"):
            self.click(self.node(app, a.ROLE_PUSH_BUTTON, "New folder", box))
            question = self.node(app, a.ROLE_PANEL, "New folder for sites")
            until(lambda: question.getState().contains(a.STATE_SHOWING), 20, "the question shown")
            time.sleep(0.5)
            self.x.xdotool("type", "--delay", "40", name)
            self.x.xdotool("key", "Return")
            until(lambda: name in sqlite(self.db, "select name from ftp_folders").split("\n"), 30,
                  f"the folder {name} kept")
        # The new folder is selected and its row is in the list.
        self.node(app, a.ROLE_LIST_ITEM, "Folder Second", box)


if __name__ == "__main__":
    main_on_a_private_bus()
