"""Delete questions in the real program under a private X server: in the
list of collections every Delete (the key, Shift+Delete, the Delete command)
asks first whether the collection may go, never about the Recycle Bin, and a
yes deletes the collection and not the files in it; in a collection every
Delete (the key, Shift+Delete, the item menu's, the toolbar's, the File
menu's, the palette's, `--send run delete`) takes the item out of it and
leaves the file (compared by hash), and only "Delete the files (to the
Recycle Bin)" deletes the file; the demo scene "delete" asks even when the
user said not to ask. The questions are read through
AT-SPI on a private D-Bus session."""
import hashlib
import os

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def stored(host):
    """The form the store keeps of a host path (the pipe answers host paths)."""
    return "C:" + host.replace("/", "\\")


class DeleteQuestions(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)
        self.file = os.path.join(self.folder, "a.txt")
        with open(self.file, "w") as f:
            f.write("kept")

    def collections(self):
        return sqlite(self.db, "select name from collections order by name").split()

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "80", k)

    def shown(self, name, prefix=False):
        """The node of that name (or one that begins with it) on the screen now, or None."""
        def named(n):
            return (n.name or "").startswith(name) if prefix else n.name == name
        return uitest.find_accessible(
            self.app, lambda n: named(n) and n.getState().contains(self.pyatspi.STATE_SHOWING))

    def question(self, title):
        until(lambda: self.shown(title), 20, f"the question {title!r}")

    def test_every_delete_in_the_list_asks_and_keeps_the_files(self):
        first = self.home.start_ready(self.folder, env=self.env)
        windows_folder = stored(self.send("path").stdout.strip())
        self.home.stop(first)
        for cid, name in (("c1", "Trip"), ("c2", "Work")):
            sqlite(self.db, f"insert into collections (id, name, created_at, updated_at) values ('{cid}', '{name}', 1, 1)")
            sqlite(self.db, "insert into collection_items (collection_id, path, added_at) values "
                            f"('{cid}', '{windows_folder}\\a.txt', 1)")

        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.assertEqual(self.send("run", "collections").returncode, 0)
        until(lambda: self.send("path").stdout.strip() == "coll://", 20, "the list of collections")
        until(lambda: self.send("select", "Trip").stdout.strip() == "1 item selected", 20, "Trip selected")
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.focus_main_window()

        # The key and Shift+Delete ask; Escape keeps the collection.
        title = "Delete the collection \u201cTrip\u201d?"
        for keys in ("Delete", "shift+Delete"):
            self.key(keys)
            self.question(title)
            self.assertEqual(self.collections(), ["Trip", "Work"])
            self.key("Escape")
            until(lambda: not self.shown(title), 20, "the question closed")
        self.assertEqual(self.collections(), ["Trip", "Work"])

        # The command asks the same, and a yes deletes the collection only.
        self.assertEqual(self.send("run", "delete").returncode, 0)
        self.question(title)
        self.key("Return")
        until(lambda: self.collections() == ["Work"], 20, "Trip deleted")
        until(lambda: self.shown("Deleted \u201cTrip\u201d", prefix=True), 20, "the notice")
        self.assertTrue(os.path.exists(self.file))

        # Several at once.
        sqlite(self.db, "insert into collections (id, name, created_at, updated_at) values ('c3', 'Zoo', 1, 1)")
        self.home.stop(proc)
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.send("run", "collections")
        until(lambda: self.send("path").stdout.strip() == "coll://", 20, "the list of collections again")
        until(lambda: self.send("select", "*").stdout.strip() == "2 items selected", 20, "both selected")
        self.assertEqual(self.send("run", "delete").returncode, 0)
        self.question("Delete 2 collections?")
        self.focus_main_window()
        self.key("Return")
        until(lambda: self.collections() == [], 20, "both deleted")
        self.assertTrue(os.path.exists(self.file))
        self.home.stop(proc)

    def test_every_delete_in_a_collection_takes_the_items_out_and_keeps_the_files(self):
        names = [f"f{i}.txt" for i in range(1, 9)]
        for i, name in enumerate(names):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write(name * (i + 3))
        hashes = {n: digest(os.path.join(self.folder, n)) for n in names}
        first = self.home.start_ready(self.folder, env=self.env)
        windows_folder = stored(self.send("path").stdout.strip())
        self.home.stop(first)
        # No question before the Recycle Bin: a Delete that reached the files would take them at once.
        config = ('{"toolbars":[{"id":"main","name":"Main","shown":true,"items":[{"Button":{"command":"delete",'
                  '"label":null}}]}],"commands":[],"hotkeys":[],"type_menus":[],"upgraded":3}')
        sqlite(self.db, "insert or replace into settings (key, value, created_at, updated_at) values "
                        "('confirm.recycle', 'false', 0, 0), ('customize', '" + config + "', 0, 0)")
        sqlite(self.db, "insert into collections (id, name, created_at, updated_at) values ('c1', 'Trip', 1, 1)")
        for name in names:
            sqlite(self.db, "insert into collection_items (collection_id, path, added_at) values "
                            f"('c1', '{windows_folder}\\{name}', 1)")
        self.home.start_ready("coll://Trip", env=self.env)
        self.find_app()
        until(lambda: self.send("path").stdout.strip() == "coll://Trip", 20, "the collection shown")
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.focus_main_window()
        a = self.pyatspi

        def members():
            return sorted(p.rsplit("\\", 1)[-1] for p in sqlite(
                self.db, "select path from collection_items where collection_id = 'c1'").split())

        def choose(name):
            until(lambda: self.send("select", name).stdout.strip() == "1 item selected", 20, f"{name} selected")

        def row(name):
            return self.matching(lambda n: n.name == name and n.getRole() == a.ROLE_LIST_ITEM, f"the row {name}")

        def menu_bar_row(menu, label):
            bar = self.matching(lambda n: n.getRole() == a.ROLE_MENU_BAR and n.name == "Menu bar", "the menu bar")
            self.click(uitest.find_accessible(bar, lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == menu))
            self.click(self.menu_row(label))

        def palette(text):
            self.x.xdotool("key", "ctrl+shift+p")
            self.node(a.ROLE_DIALOG, "Find anything")
            self.x.xdotool("type", "--delay", "60", text)
            self.click(self.matching(lambda n: n.getRole() == a.ROLE_LIST_ITEM and (n.name or "").startswith(
                "Delete to the Recycle Bin, Command"), "the Delete row"))

        def toolbar_button():
            bar = self.matching(lambda n: n.getRole() == a.ROLE_TOOL_BAR or (n.name == "Main" and n.getRole() in (
                a.ROLE_PANEL, a.ROLE_TOOL_BAR)), "the toolbar")
            self.click(uitest.find_accessible(bar, lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Delete"))

        routes = [
            ("the Delete key", lambda: self.key("Delete")),
            ("Shift+Delete", lambda: self.key("shift+Delete")),
            ("the item menu's Delete", lambda n: (self.click(row(n), button=3), self.click(self.menu_row("Delete")))),
            ("the toolbar", toolbar_button),
            ("the File menu", lambda: menu_bar_row("File", "Delete to the Recycle Bin")),
            ("the palette", lambda: palette("delete")),
            ("--send run delete", lambda: self.assertEqual(self.send("run", "delete").returncode, 0)),
        ]
        left = list(names)
        for (what, route), name in zip(routes, names):
            choose(name)
            self.focus_main_window()
            if what == "the item menu's Delete":
                route(name)
            else:
                route()
            left.remove(name)
            until(lambda: members() == left, 20, f"{name} taken out by {what}")
            until(lambda: self.shown("Took 1 item out of", prefix=True), 20, f"the notice after {what}")
            self.assertEqual({n: digest(os.path.join(self.folder, n)) for n in names}, hashes, what)
            self.key("Escape")
        self.assertFalse(os.path.exists(self.home.path("data", "Trash", "files")) and
                         os.listdir(self.home.path("data", "Trash", "files")))
        # The item menu's "Delete the files (to the Recycle Bin)" is the one that deletes the file itself.
        last = names[-1]
        choose(last)
        self.click(row(last), button=3)
        self.click(self.menu_row("Delete the files (to the Recycle Bin)"))
        until(lambda: not os.path.exists(os.path.join(self.folder, last)), 20, f"{last} in the Recycle Bin")
        self.assertEqual(os.listdir(self.home.path("data", "Trash", "files")), [last])

    def test_the_demo_scene_asks_even_when_told_not_to(self):
        self.home.stop(self.home.start_ready(self.folder, env=self.env))
        sqlite(self.db, "insert or replace into settings (key, value, created_at, updated_at) "
                        "values ('confirm.recycle', 'false', 0, 0)")
        with open(os.path.join(self.folder, "b.txt"), "w") as f:
            f.write("kept too")
        proc = self.home.start_ready(self.folder, "--demo", "delete", env=self.env)
        self.find_app()
        self.question("Move these 2 items to the Recycle Bin?")
        self.assertEqual(sorted(os.listdir(self.folder)), ["a.txt", "b.txt"])
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
