"""The keys the file list answers itself, pressed with xdotool in the real
program under a private X server: Ctrl+L gives the path box with the location
selected, so the typed path replaces it; Ctrl+Shift+T brings back the tab
closed last; Ctrl+D opens "Add to Favorites", which Escape closes; Ctrl+Tab
and Ctrl+Shift+Tab pressed and let go at once go to the tab used before,
with no panel left. The whole table is
the unit test FixedKeys; this checks the keys through the window system."""
import os
import time

from apptest import AccessTest, main_on_a_private_bus, uitest, until



class FixedKeysInTheWindow(AccessTest):
    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        for sub in ("alpha", "beta"):
            os.makedirs(os.path.join(self.root, sub))

    def path(self):
        return self.send("path").stdout.strip()

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", k)
            time.sleep(0.3)

    def tabs(self):
        out = []

        def walk(n, depth=0):
            if n is None or depth > 40:
                return
            try:
                if n.getRole() == self.pyatspi.ROLE_PAGE_TAB:
                    out.append(n.name)
                for i in range(n.childCount):
                    walk(n.getChildAtIndex(i), depth + 1)
            except Exception:
                pass
        walk(self.app)
        return out

    def test_ctrl_l_ctrl_shift_t_and_ctrl_tab(self):
        alpha = os.path.join(self.root, "alpha")
        proc = self.home.start_ready(alpha, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.path() == alpha, 30, "the first folder")
        # The keyboard goes where the pointer is: the file list.
        self.x.xdotool("mousemove", "700", "500")
        time.sleep(0.5)

        # Ctrl+L: the typed path replaces the location shown.
        self.keys("ctrl+l")
        self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_TEXT and n.name == "Path", "the path box")
        self.x.xdotool("type", "--delay", "30", self.root + "/beta")
        self.keys("Return")
        until(lambda: self.path() == os.path.join(self.root, "beta"), 20, "the typed path opened")

        # Ctrl+Shift+T after Ctrl+W: the closed tab is back.
        self.x.xdotool("mousemove", "700", "500")
        self.assertEqual(self.send("new-tab", alpha).returncode, 0)
        until(lambda: len(self.tabs()) == 2, 20, "two tabs")
        self.keys("ctrl+w")
        until(lambda: len(self.tabs()) == 1, 20, "the tab closed")
        until(lambda: self.path() == os.path.join(self.root, "beta"), 20, "beta again")
        self.keys("ctrl+shift+t")
        until(lambda: len(self.tabs()) == 2, 20, "the closed tab reopened")
        until(lambda: self.path() == alpha, 20, "the reopened tab shown")

        # Ctrl+D: the dialog on the folder shown; Escape leaves it.
        self.keys("ctrl+d")
        self.named("Add to Favorites")
        self.keys("Escape")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Add to Favorites") is None, 20,
              "the dialog closed")
        self.assertEqual(self.path(), alpha)

        # A quick Ctrl+Tab goes to the tab used before; so does Ctrl+Shift+Tab with two tabs.
        beta = os.path.join(self.root, "beta")
        for keys, there in (("ctrl+Tab", beta), ("ctrl+shift+Tab", alpha)):
            self.keys(keys)
            until(lambda: self.path() == there, 20, f"{keys} switching")
            self.assertEqual(len(self.tabs()), 2, keys)
            self.assertIsNone(uitest.find_accessible(self.app, lambda n: n.name == "Switch tab"), keys)
        self.assertEqual(proc.poll(), None)
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
