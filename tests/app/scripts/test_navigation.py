"""Getting around in the real program under a private X server, as a user
does: Back, Forward and Up clicked with xdotool, the history menu on a right
click, tabs added through the pipe, switched, locked from their menu and
closed, crumbs clicked, the path box typed into, and the session kept in the
store without the password typed into a server address. What assistive
technology reads of the navigation bar (names and roles) comes through AT-SPI
on a private D-Bus session and gives the points to click."""
import os
import subprocess
import sys
import time

from apptest import AppTest, main_on_a_private_bus, need, sqlite, until

sys.path.insert(0, os.path.join(os.environ.get("ORV_SOURCE_DIR", ""), "tests", "ui", "scripts"))
import uitest  # noqa: E402
from uitest import Xvfb  # noqa: E402


class NavigationInTheWindow(AppTest):
    def setUp(self):
        super().setUp()
        need("Xvfb", "xdotool", "sqlite3")
        self.pyatspi = uitest.atspi()
        self.x = Xvfb("1400x900")
        self.db = self.home.path("data", "orv.db")
        self.env = self.home.env(platform="xcb", DISPLAY=self.x.display, ORVANEL_DB=self.db,
                                 QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        self.root = self.home.path("home", "work")
        for sub in ("alpha/inner", "beta", "gamma"):
            os.makedirs(os.path.join(self.root, sub))
        self.app = None

    def tearDown(self):
        self.x.close()
        super().tearDown()

    def send(self, *words):
        return self.home.run("--send", *words, env=self.env)

    def path(self):
        return self.send("path").stdout.strip()

    def leaf(self):
        return self.path().rstrip("\\").split("\\")[-1]

    def find_app(self):
        def look():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                if a is not None and "orvanel" in (a.name or "").lower():
                    return a
            return None
        self.app = until(look, 60, "the program on the accessibility bus")

    def node(self, role, name, timeout=20.0):
        found = uitest.wait_accessible(self.app, lambda n: n.getRole() == role and n.name == name, timeout)
        self.assertIsNotNone(found, f"no {role} named {name!r}")
        return found

    def nodes(self, role):
        out = []

        def walk(n, depth=0):
            if n is None or depth > 40:
                return
            try:
                if n.getRole() == role:
                    out.append(n)
                for i in range(n.childCount):
                    walk(n.getChildAtIndex(i), depth + 1)
            except Exception:
                pass
        walk(self.app)
        return out

    def menu_row(self, name, timeout=10.0):
        """A row of the popup menu: a button in a list (a crumb may have the same name)."""
        role, button = self.pyatspi.ROLE_LIST, self.pyatspi.ROLE_PUSH_BUTTON
        menu = uitest.wait_accessible(
            self.app, lambda n: n.getRole() == role and uitest.find_accessible(
                n, lambda m: m.getRole() == button and m.name == name) is not None, timeout)
        self.assertIsNotNone(menu, f"no menu with a row {name!r}")
        return uitest.find_accessible(menu, lambda m: m.getRole() == button and m.name == name)

    def click(self, node, button=1):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.x.xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2))
        time.sleep(0.15)
        self.x.xdotool("click", str(button))
        time.sleep(0.4)

    def test_back_forward_up_tabs_crumbs_and_the_session(self):
        proc = self.home.start_ready(os.path.join(self.root, "alpha"), env=self.env)
        self.find_app()
        until(lambda: self.leaf() == "alpha", 30, "the first folder")
        a = self.path()
        b = a[: -len("alpha")] + "beta"

        # The navigation bar's buttons, by their names and roles.
        button = self.pyatspi.ROLE_PUSH_BUTTON
        back = self.node(button, "Back")
        forward = self.node(button, "Forward")
        up = self.node(button, "Up")
        self.node(button, "Refresh")
        self.node(button, "Recent folders")
        self.node(button, "New tab")
        self.assertIsNotNone(uitest.wait_accessible(self.app, lambda n: n.name == "Path"))

        self.assertEqual(self.send("go", b).returncode, 0)
        until(lambda: self.path() == b, 20, "beta shown")
        self.click(back)
        until(lambda: self.path() == a, 20, "Back to alpha")
        self.click(forward)
        until(lambda: self.path() == b, 20, "Forward to beta")
        self.click(up)
        until(lambda: self.leaf() == "work", 20, "Up to the parent")

        # A right click on Back lists the history; a row opens its folder.
        self.click(back, 3)
        self.click(self.menu_row("beta"))
        until(lambda: self.path() == b, 20, "the history row's folder")

        missing = self.send("go", a[: -len("alpha")] + "nowhere")
        self.assertEqual(missing.returncode, 1)
        self.assertIn("There's no folder", missing.stderr + missing.stdout)

        # Tabs: one more through the pipe, a click on the first switches back.
        self.assertEqual(self.send("new-tab", a).returncode, 0)
        until(lambda: len(self.nodes(self.pyatspi.ROLE_PAGE_TAB)) == 2, 20, "two tabs")
        until(lambda: self.path() == a, 20, "the new tab shown")
        tabs = self.nodes(self.pyatspi.ROLE_PAGE_TAB)
        self.click(tabs[0])
        until(lambda: self.path() == b, 20, "the first tab again")

        # The tab menu locks the tab; its name says so.
        self.click(tabs[0], 3)
        self.click(self.menu_row("Lock tab"))
        self.node(self.pyatspi.ROLE_PAGE_TAB, "beta, locked")

        # A crumb opens its folder.
        self.click(self.node(button, "work"))
        until(lambda: self.leaf() == "work", 20, "the crumb's folder")

        # A click beside the crumbs gives the path box; a server address with
        # a password is typed into it (nothing listens there).
        path_group = uitest.wait_accessible(self.app, lambda n: n.name == "Path")
        e = path_group.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.x.xdotool("mousemove", str(e.x + e.width - 30), str(e.y + e.height // 2))
        self.x.xdotool("click", "1")
        time.sleep(0.5)
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "20", "sftp://me:secret@127.0.0.1:1/")
        self.x.xdotool("key", "Return")
        time.sleep(2.0)

        self.home.stop(proc)
        session = sqlite(self.db, "select snapshot from layouts where kind = 'last_session'")
        self.assertIn("beta", session)
        self.assertIn("alpha", session)
        dump = subprocess.run(["sqlite3", self.db, ".dump"], capture_output=True, text=True, check=True).stdout
        self.assertNotIn("secret", dump)


if __name__ == "__main__":
    main_on_a_private_bus()
