"""Locations typed as a user on Linux types them, in the real program under a
private X server: the path box opened by a click holds its whole text selected
(typing replaces it) and lists its completions under itself, host paths
("/home/me/x", "~/x", file URLs) open the same place as their Windows form in
the path box, Go to path and the pipe, aliases keep their meaning (a folder at
the file system's root, /home or /bin, opens over an alias word of its
name), and ".." steps are taken out before a location is opened, so history
and visits hold the plain form; the aliases panel takes a folder typed in the host's form; a
path typed into an archive opens the folder inside it, and a path to a file
inside it opens that file's folder with the file selected. Points to click and
texts come through AT-SPI."""
import os
import subprocess
import time

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until


def windows(host):
    return "C:" + host.replace("/", "\\")


class TypedPaths(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        for sub in ("alpha/inner", "beta", "gamma", "delta one"):
            os.makedirs(os.path.join(self.root, sub))
        with open(os.path.join(self.root, "gamma", "notes.txt"), "w") as f:
            f.write("x")

    def path(self):
        return self.send("path").stdout.strip()

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", k)
            time.sleep(0.2)

    def type(self, text):
        self.x.xdotool("type", "--delay", "30", text)

    def path_field(self):
        """The path box's text entry (the crumb row is a grouping of the same name)."""
        role = self.pyatspi.ROLE_TEXT
        return self.matching(lambda n: n.getRole() == role and n.name == "Path", "the path box")

    def field_text(self, field):
        return field.queryText().getText(0, -1)

    def open_box_by_a_click(self):
        group = self.matching(lambda n: n.name == "Path" and n.getRole() != self.pyatspi.ROLE_TEXT, "the crumb row")
        e = self.extents(group)
        self.click_at(e.x + e.width - 30, e.y + e.height // 2)
        return self.path_field()

    def start_on(self, folder):
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.path() == folder, 30, "the first folder shown")
        return proc

    def test_a_click_selects_the_whole_text_and_completions_show_under_the_box(self):
        alpha = os.path.join(self.root, "alpha")
        proc = self.start_on(alpha)

        # Opened by a click, the box holds the location selected, as this machine names it: typing replaces it.
        field = self.open_box_by_a_click()
        until(lambda: self.field_text(field) == alpha, 20, "the location in the box")
        self.type("zz")
        until(lambda: self.field_text(field) == "zz", 20, "the typing in place of the location")

        # A host path completes as host paths, in a list right under the box.
        self.keys("ctrl+a")
        self.type(self.root + "/de")
        row = self.menu_row(os.path.join(self.root, "delta one"), 20)
        box = self.extents(field)
        menu = uitest.wait_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_POPUP_MENU
                                      and uitest.find_accessible(n, lambda m: m == row) is not None, 10)
        self.assertIsNotNone(menu)
        at = self.extents(menu)
        self.assertLess(abs(at.y - (box.y + box.height)), 16, f"menu at {at.x},{at.y}; box {box.x},{box.y} {box.height}")
        self.assertLess(abs(at.x - box.x), 40, f"menu at {at.x},{at.y}; box {box.x},{box.y}")
        self.keys("Down", "Return")
        until(lambda: self.path() == os.path.join(self.root, "delta one"), 20, "the completion opened")

        # The home folder by its host form, typed over the whole text again.
        field = self.open_box_by_a_click()
        until(lambda: self.field_text(field) == os.path.join(self.root, "delta one"), 20, "the new location in the box")
        self.type("~/work/gamma/notes.txt")
        self.keys("Return")
        until(lambda: self.path() == os.path.join(self.root, "gamma"), 20, "the file's folder by ~")
        self.home.stop(proc)

    def test_the_aliases_panel_takes_a_folder_in_the_hosts_form(self):
        a = self.pyatspi
        proc = self.start_on(os.path.join(self.root, "alpha"))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Recent folders"))
        self.click(self.menu_row("Folder aliases…"))
        panel = self.extents(self.node(a.ROLE_DIALOG, "Folder aliases"))
        for field, text in (("Name", "proj"), ("Folder", os.path.join(self.root, "delta one"))):
            self.click(self.node(a.ROLE_TEXT, field, panel))
            self.keys("ctrl+a")
            self.type(text)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Add", panel))
        # Kept in the program's form, so that /proj opens it.
        until(lambda: sqlite(self.db, "select target from aliases where name = 'proj'")
              == windows(self.root) + "\\delta one", 20, "the alias stored")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Done", panel))
        self.keys("ctrl+g")
        self.focused_text(what="the Go to path field")
        self.keys("ctrl+a")
        self.type("/proj")
        self.keys("Return")
        until(lambda: self.path() == os.path.join(self.root, "delta one"), 20, "the alias opening its folder")
        self.home.stop(proc)

    def test_host_paths_aliases_and_dot_steps_in_go_to_and_the_pipe(self):
        alpha = os.path.join(self.root, "alpha")
        proc = self.start_on(alpha)
        prompt_error = lambda prefix: self.matching(lambda n: (n.name or "").startswith(prefix), repr(prefix))

        # Go to path takes a host path; an unknown single word is no alias, a
        # longer unknown path can't be found; an alias keeps its meaning.
        self.keys("ctrl+g")
        self.focused_text(what="the Go to path field")
        self.keys("ctrl+a")
        self.type(self.root + "/beta")
        self.keys("Return")
        until(lambda: self.path() == os.path.join(self.root, "beta"), 20, "Go to path on a host path")
        self.keys("ctrl+g")
        self.focused_text(what="the Go to path field")
        self.keys("ctrl+a")
        self.type("/nosuchword")
        self.keys("Return")
        prompt_error("There's no alias “/nosuchword”")
        self.keys("ctrl+a")
        self.type("/nosuchword/deeper")
        self.keys("Return")
        prompt_error("Can't find “/nosuchword/deeper”")
        # A folder at the file system's root opens, over an alias word of its name; a word that names
        # nothing there is still the alias.
        self.keys("ctrl+a")
        self.type("/home")
        self.keys("Return")
        until(lambda: self.path() == "/home", 20, "/home: the folder of the file system")
        self.keys("ctrl+g")
        self.focused_text(what="the Go to path field")
        self.keys("ctrl+a")
        self.type("/recycle")
        self.keys("Return")
        until(lambda: self.path().startswith("::"), 20, "/recycle: the Recycle Bin")
        # The path box the same: /bin is the folder, not the Recycle Bin.
        field = self.open_box_by_a_click()
        self.focused(field, "the path box")
        self.type("/bin")
        self.keys("Return")
        until(lambda: self.path() == "/bin", 20, "/bin in the path box: the folder")

        # The pipe: ~, a file URL with escapes, and a chain of ".." taken out.
        self.assertEqual(self.send("go", "~/work/gamma").returncode, 0)
        until(lambda: self.path() == os.path.join(self.root, "gamma"), 20, "~ through the pipe")
        self.assertEqual(self.send("go", "file://" + self.root.replace(" ", "%20") + "/delta%20one").returncode, 0)
        until(lambda: self.path() == os.path.join(self.root, "delta one"), 20, "a file URL through the pipe")
        dotted = windows(self.root) + "\\alpha\\inner\\..\\..\\beta\\."
        self.assertEqual(self.send("go", dotted).returncode, 0)
        until(lambda: self.path() == os.path.join(self.root, "beta"), 20, "the dots taken out")
        self.keys("ctrl+g")
        self.focused_text(what="the Go to path field")
        self.keys("ctrl+a")
        self.type(self.root + "/alpha/inner/../..")
        self.keys("Return")
        until(lambda: self.path() == self.root, 20, "Go to path with the dots taken out")

        self.home.stop(proc)
        visits = sqlite(self.db, "select path from folder_visits").splitlines()
        self.assertIn(windows(self.root) + "\\beta", visits)
        self.assertFalse([v for v in visits if "\\.." in v or v.endswith("\\.")], visits)


    def test_a_typed_path_into_an_archive_opens_it(self):
        gamma = os.path.join(self.root, "gamma")
        os.makedirs(os.path.join(gamma, "docs"))
        with open(os.path.join(gamma, "docs", "inside.txt"), "w") as f:
            f.write("in")
        subprocess.run(["zip", "-qr", "sample.zip", "notes.txt", "docs"], cwd=gamma, check=True)
        proc = self.start_on(os.path.join(self.root, "alpha"))
        zip_path = windows(gamma) + "\\sample.zip"
        zip_host = os.path.join(gamma, "sample.zip")  # the pipe answers host paths
        # With a separator at its end the archive opens as a folder; a path on into it opens that folder.
        for typed, opened in ((gamma + "/sample.zip/", zip_host), (zip_path + "\\", zip_host),
                              (gamma + "/sample.zip/docs", zip_host + "/docs")):
            self.open_box_by_a_click()
            self.keys("ctrl+a")
            self.type(typed)
            self.keys("Return")
            until(lambda: self.path() == opened, 20, f"{typed} opened")
        # Without one the archive is shown selected in its folder, as a typed file is.
        self.open_box_by_a_click()
        self.keys("ctrl+a")
        self.type(gamma + "/sample.zip")
        self.keys("Return")
        until(lambda: self.path() == gamma, 20, "the archive's folder")
        until(lambda: self.send("selected").stdout.strip() == zip_host, 20, "the archive selected")
        # A file inside it: the folder inside the archive that holds it opens
        # with the file selected, at the top and deeper, in either path form.
        for typed, folder, name in ((gamma + "/sample.zip/notes.txt", zip_host, "notes.txt"),
                                    (zip_path + "\\docs\\inside.txt", zip_host + "/docs", "inside.txt")):
            self.open_box_by_a_click()
            self.keys("ctrl+a")
            self.type(typed)
            self.keys("Return")
            until(lambda: self.path() == folder, 20, f"{typed}: its folder")
            until(lambda: self.send("selected").stdout.strip() == folder + "/" + name, 20, f"{typed}: the file selected")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
