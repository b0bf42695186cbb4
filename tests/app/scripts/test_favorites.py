"""The row under the toolbars in the real program under a private X server:
the favourites bar of a new database (its hint, "+", Quick access, the
drive buttons and the search box), Ctrl+D adding the folder shown as a
favourite (the store read with sqlite3), the bar's buttons opening their
folders, Ctrl+E and the pipe's `run search.box` opening the search box whose
Enter finds the name in the folder shown, a narrow window keeping the
search box and the drives on screen, and removing a favourite, a branch and
the last favourite from the bar's menu with the program still running. Found through AT-SPI on a private
D-Bus session."""
import os
import subprocess

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until


class FavoritesRow(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        for sub in ("Projects", "Other/sub"):
            os.makedirs(os.path.join(self.root, sub))
        with open(os.path.join(self.root, "Projects", "report.txt"), "w") as f:
            f.write("r")
        with open(os.path.join(self.root, "Projects", "notes.txt"), "w") as f:
            f.write("n")

    def path(self):
        return self.send("path").stdout.strip()

    def bar(self):
        return self.node(self.pyatspi.ROLE_PANEL, "Favorites bar", timeout=30)

    def button(self, name, timeout=20.0):
        return self.node(self.pyatspi.ROLE_PUSH_BUTTON, name, timeout=timeout)

    def popup_gone(self):
        return uitest.find_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON
                                      and n.name == "Drives on the favorites bar") is None

    def key(self, *keys):
        self.focus_main_window()
        self.x.xdotool("key", "--clearmodifiers", *keys)

    def start(self, folder):
        proc = self.home.start_ready(folder, env=self.env)
        self.find_app()
        until(lambda: self.path().endswith("/" + os.path.basename(folder)), 30, "the first folder")
        return proc

    def test_a_new_database_adds_a_favorite_with_ctrl_d(self):
        proc = self.start(os.path.join(self.root, "Projects"))
        bar = self.extents(self.bar())
        self.named("Favorites go here. Press Ctrl+D to add the current folder.")
        add = self.button("Add the current folder to Favorites (Ctrl+D)")
        quick = self.button("Quick access")
        drive = self.button("File System")  # the volume as the desktop names it
        search = self.button("Search this folder")
        for node in (add, quick, drive, search):
            self.assertTrue(self.inside(node, bar), node.name)
        s = self.extents(search)
        self.assertEqual(s.width, 220)
        self.assertEqual(bar.x + bar.width - (s.x + s.width), 8, "8 px from the window's edge")
        self.assertLess(self.extents(drive).x, s.x)
        self.assertLess(self.extents(quick).x, self.extents(drive).x)

        # A right press on the row's free space: the menu of the bars.
        a = self.extents(add)
        self.click_at((a.x + a.width + self.extents(quick).x) // 2, a.y + a.height // 2, button=3)
        self.menu_row("Drives on the favorites bar")
        self.menu_row("Favorites bar")
        self.x.xdotool("key", "Escape")
        until(lambda: self.popup_gone(), 20, "the menu closed")

        # Ctrl+D: the dialog proposes the folder's name and the bar.
        self.key("ctrl+d")
        field = self.focused_text("Projects", "the name field")
        self.named("Add to Favorites")
        self.assertEqual(self.node(self.pyatspi.ROLE_COMBO_BOX, "Put it in").name, "Put it in")
        self.named("Favorites bar")
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "40", "Work")
        until(lambda: field.queryText().getText(0, -1) == "Work", 20, "the typed name")
        self.x.xdotool("key", "Return")
        rows = until(lambda: sqlite(self.db, "SELECT name, path, parent_id IS NULL FROM favorites") or None, 20,
                     "the stored favourite")
        name, path, top = rows.split("|")
        self.assertEqual((name, top), ("Work", "1"))
        self.assertTrue(path.endswith("\\work\\Projects"), path)
        work = self.button("Work")
        self.assertTrue(self.inside(work, bar))
        self.named("Added “Work” to Favorites")
        until(lambda: uitest.find_accessible(
            self.app, lambda n: n.name == "Favorites go here. Press Ctrl+D to add the current folder.") is None,
            20, "the hint gone")

        # A click on the favourite opens its folder.
        self.assertEqual(self.send("go", path[: -len("Projects")] + "Other").returncode, 0)
        until(lambda: self.path().endswith("/Other"), 20, "the other folder")
        self.click(self.button("Work"))
        until(lambda: self.path() == os.path.join(self.root, "Projects"), 20, "the favourite's folder")

        # Escape in the dialog writes nothing.
        self.key("ctrl+d")
        self.focused_text("Projects", "the name field")
        self.x.xdotool("key", "Escape")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Add to Favorites") is None, 20,
              "the dialog closed")
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM favorites"), "1")
        self.home.stop(proc)

    def add_with_ctrl_d(self, folder):
        self.assertEqual(self.send("go", folder).returncode, 0)
        until(lambda: self.path().endswith("/" + os.path.basename(folder)), 20, "the folder shown")
        self.key("ctrl+d")
        self.focused_text(os.path.basename(folder), "the name field")
        self.x.xdotool("key", "Return")
        return self.node(self.pyatspi.ROLE_PUSH_BUTTON, os.path.basename(folder), within=self.extents(self.bar()))

    def remove(self, proc, name, row):
        bar = self.extents(self.bar())
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, name, within=bar), button=3)
        self.click(self.menu_row(row))
        until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON
                                             and n.name == name and self.inside(n, bar)) is None, 20,
              f"{name} gone from the bar")
        # The program still answers: the bar's relayout after the removal has run.
        answer = self.send("path")
        if answer.returncode != 0 or proc.poll() is not None:
            proc.wait(30)
            self.fail(f"the program ended after removing {name} ({proc.returncode}): {proc.stderr.read()[-3000:]}")

    def test_removing_favorites_and_a_branch_keeps_the_program_running(self):
        proc = self.start(os.path.join(self.root, "Projects"))
        self.home.stop(proc)
        sqlite(self.db, "INSERT INTO favorites(id, parent_id, name, path, sort_order, created_at, updated_at) "
                        "VALUES ('g', NULL, 'Group', NULL, 0, 0, 0), "
                        f"('g1', 'g', 'Inside', 'C:{self.root.replace('/', chr(92))}', 0, 0, 0)")
        proc = self.start(os.path.join(self.root, "Projects"))
        self.button("Group", timeout=30)
        self.add_with_ctrl_d(os.path.join(self.root, "Projects"))
        self.add_with_ctrl_d(os.path.join(self.root, "Other"))
        self.remove(proc, "Projects", "Remove from Favorites")
        self.assertEqual(sqlite(self.db, "SELECT name FROM favorites ORDER BY name").split(), ["Group", "Inside", "Other"])
        self.remove(proc, "Group", "Remove branch and its favorites")
        self.assertEqual(sqlite(self.db, "SELECT name FROM favorites"), "Other")
        # The last one: the hint comes back.
        self.remove(proc, "Other", "Remove from Favorites")
        self.named("Favorites go here. Press Ctrl+D to add the current folder.")
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM favorites"), "0")
        self.home.stop(proc)

    def test_the_search_box_finds_names_in_the_folder_shown(self):
        # The bar hidden in the store before the start: Ctrl+E shows the search field alone.
        proc = self.start(os.path.join(self.root, "Projects"))
        self.home.stop(proc)
        sqlite(self.db, "INSERT OR REPLACE INTO settings(key, value, created_at, updated_at) "
                        "VALUES ('bar.favorites', 'false', 0, 0)")
        proc = self.start(os.path.join(self.root, "Projects"))
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Favorites bar") is None, 20,
              "no favourites row")
        self.key("ctrl+e")
        field = self.focused_text("", "the search field")
        self.assertEqual(field.name, "Search this folder")
        bar = self.extents(self.bar())
        f = self.extents(field)
        self.assertLessEqual(bar.x + bar.width - (f.x + f.width), 16)
        self.assertIsNone(uitest.find_accessible(self.app, lambda n: n.name == "Quick access"))
        self.x.xdotool("type", "--delay", "40", "report")
        self.x.xdotool("key", "Return")
        until(lambda: self.path().startswith("coll://"), 30, "the find results shown")
        self.named("report.txt", timeout=30)
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Favorites bar") is None, 20,
              "the row gone again")

        # The pipe opens the box; Escape closes it without searching.
        self.assertEqual(self.send("go", os.path.join(self.root, "Other")).returncode, 0)
        until(lambda: self.path().endswith("/Other"), 20, "the other folder")
        self.assertEqual(self.send("run", "search.box").returncode, 0)
        self.focused_text("", "the search field")
        self.x.xdotool("key", "Escape")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Favorites bar") is None, 20,
              "the box closed")
        self.assertTrue(self.path().endswith("/Other"))
        self.home.stop(proc)

    def test_a_narrow_window_keeps_the_search_box_and_the_drives(self):
        # Twelve favourites on the bar.
        proc = self.start(os.path.join(self.root, "Projects"))
        self.home.stop(proc)
        for i in range(12):
            sqlite(self.db, "INSERT INTO favorites(id, parent_id, name, path, sort_order, created_at, updated_at) "
                            f"VALUES ('f{i}', NULL, 'Favourite number {i}', 'C:\\tmp', {i}, 0, 0)")
        proc = self.start(os.path.join(self.root, "Projects"))
        self.button("Favourite number 0", timeout=30)
        window = self.focus_main_window()
        self.x.xdotool("windowsize", "--sync", window, "720", "600")
        bar = until(lambda: (lambda e: e if e.width == 720 else None)(self.extents(self.bar())), 20, "a 720-px row")
        search = self.extents(self.button("Search this folder"))
        self.assertEqual(search.x + search.width, bar.x + 720 - 8)
        for name in ("Quick access", "File System"):
            e = self.extents(self.button(name))
            self.assertGreaterEqual(e.x, bar.x, name)
            self.assertLessEqual(e.x + e.width, search.x, name)
        self.key("ctrl+e")
        field = self.extents(self.focused_text("", "the search field"))
        self.assertLessEqual(field.x + field.width, bar.x + 720)
        png = self.home.path("tmp", "narrow.png")
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=False)
        keep = os.environ.get("ORV_KEEP_PNG")
        if keep and os.path.exists(png):
            subprocess.run(["cp", png, os.path.join(keep, "favorites_narrow.png")], check=False)
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
