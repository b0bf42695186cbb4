"""Getting around in the real program under a private X server, as a user
does: Back, Forward and Up clicked with xdotool, the history menu on a right
click, tabs added through the pipe, switched, locked from their menu and
closed, crumbs clicked, the path box typed into, the session kept in the
store without the password typed into a server address, and Quick access
opening a user folder whose quoted name has escapes in user-dirs.dirs. What assistive
technology reads of the navigation bar (names and roles) comes through AT-SPI
on a private D-Bus session and gives the points to click."""
import os
import time

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until


class NavigationInTheWindow(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        for sub in ("alpha/inner", "beta", "gamma"):
            os.makedirs(os.path.join(self.root, sub))

    def path(self):
        return self.send("path").stdout.strip()

    def leaf(self):
        return self.path().rstrip("/").split("/")[-1]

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

    def test_quick_access_opens_a_user_folder_with_quotes_in_its_name(self):
        # As xdg-user-dirs writes a name with quotes in it.
        music = self.home.path("home", 'Rock "n" Roll')
        os.makedirs(music)
        open(os.path.join(music, "song.ogg"), "w").close()
        config = self.home.path("home", ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
            f.write('XDG_MUSIC_DIR="$HOME/Rock \\"n\\" Roll"\n')
        self.env["XDG_CONFIG_HOME"] = config
        self.home.start_ready(self.root, env=self.env)
        self.find_app()
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Quick access"))
        self.click(self.menu_row("Music"))
        self.node(self.pyatspi.ROLE_LIST_ITEM, "song.ogg", timeout=30.0)
        self.assertEqual(self.leaf(), 'Rock "n" Roll')

    def test_back_forward_up_tabs_crumbs_and_the_session(self):
        proc = self.home.start_ready(os.path.join(self.root, "alpha"), env=self.env)
        self.find_app()
        until(lambda: self.leaf() == "alpha", 30, "the first folder")
        a = self.path()
        b = a[: -len("alpha")] + "beta"

        # The navigation bar's buttons, by their names and roles.
        button = self.pyatspi.ROLE_PUSH_BUTTON
        back = self.node(button, "Back (Alt+Left). Right-click for history")
        forward = self.node(button, "Forward (Alt+Right). Right-click for history")
        up = self.node(button, "Up one level (Alt+Up)")
        self.node(button, "Refresh (F5)")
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
        self.focused_text(what="the path box")
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "20", "sftp://me:secret@127.0.0.1:1/")
        self.focused_text("sftp://me:secret@127.0.0.1:1/", "the address typed into the path box")
        self.x.xdotool("key", "Return")
        time.sleep(2.0)

        self.home.stop(proc)
        session = sqlite(self.db, "select snapshot from layouts where kind = 'last_session'")
        self.assertIn("beta", session)
        self.assertIn("alpha", session)
        dump = sqlite(self.db, ".dump")
        self.assertNotIn("secret", dump)


if __name__ == "__main__":
    main_on_a_private_bus()
