"""File lists from outside, pasted (put on the X clipboard with xclip) and
dropped (from the tests' drag source) into a folder of the real program under
a private X server: a list naming `a/b/..` copies the folder `a` into the
folder shown and writes nothing beside it; a file address of another machine
and one holding %00 are refused with a notice and make no job. Files are
compared by hash; notices are read through AT-SPI."""
import hashlib
import os
import shutil
import subprocess
import time

from apptest import PROGRAM, AccessTest, DragSource, main_on_a_private_bus, sqlite, uitest, until

DRAG_SOURCE = os.path.normpath(os.path.join(os.path.dirname(PROGRAM or "."), "..", "..", "tests", "app",
                                            "orv_drag_source"))


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def tree(folder):
    """Every item below the folder with its hash (None for a folder)."""
    found = {}
    for parent, subs, files in os.walk(folder):
        for name in subs:
            found[os.path.relpath(os.path.join(parent, name), folder)] = None
        for name in files:
            path = os.path.join(parent, name)
            found[os.path.relpath(path, folder)] = digest(path)
    return found


class PastedAndDroppedPaths(AccessTest):
    tools = ("xclip",)

    def setUp(self):
        super().setUp()
        self.src = self.home.path("home", "src")
        self.outer = self.home.path("home", "outer")
        self.dest = os.path.join(self.outer, "dest")
        os.makedirs(os.path.join(self.src, "a", "b"))
        os.makedirs(self.dest)
        for rel, text in (("a/x.txt", "x" * 300), ("a/b/y.txt", "y" * 500)):
            with open(os.path.join(self.src, rel), "w") as f:
                f.write(text)
        self.clip = None

    def tearDown(self):
        if self.clip:
            self.clip.kill()
            self.clip.wait(10)
        super().tearDown()

    def put_uri_list(self, text):
        """Puts a URI list on the clipboard, held by xclip until the next one."""
        if self.clip:
            self.clip.kill()
            self.clip.wait(10)
        self.clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "text/uri-list", "-i", "-quiet"],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     env=self.display_env())
        self.clip.stdin.write(text.encode())
        self.clip.stdin.close()
        until(lambda: self.clipboard("text/uri-list") == text, 120, "the list on the clipboard")

    def paste(self):
        self.focus_main_window()
        self.x.xdotool("key", "ctrl+v")

    def notice(self, start):
        node = uitest.wait_accessible(self.app, lambda n: (n.name or "").startswith(start), 30)
        self.assertIsNotNone(node, f"no notice {start!r}")
        return node

    def dismiss(self, node):
        e = self.extents(node)
        name = node.name
        self.click_at(e.x + e.width - 24, e.y + 24)
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == name) is None, 20, "the notice gone")

    def jobs(self):
        return int(sqlite(self.db, "select count(*) from jobs") or 0)

    def copied_a(self):
        want = tree(os.path.join(self.src, "a"))
        return tree(os.path.join(self.dest, "a")) == want

    def start(self):
        proc = self.home.start_ready(self.dest, env=self.env)
        self.find_app()
        until(lambda: self.send("path").stdout.strip().endswith("/dest"), 20, "the folder shown")
        return proc

    def test_a_pasted_dot_dot_copies_the_folder_it_names_into_the_folder_shown(self):
        self.start()
        for uri in ("file://" + os.path.join(self.src, "a", "b", ".."),
                    "file://" + os.path.join(self.src, "a", ".", "b", "..", ".")):
            self.put_uri_list(uri + "\r\n")
            self.paste()
            until(self.copied_a, 30, f"a copied into dest from {uri}")
            # Nothing beside the folder shown: the job wrote only inside it.
            self.assertEqual(os.listdir(self.outer), ["dest"])
            self.assertEqual(os.listdir(self.dest), ["a"])
            self.dismiss(self.notice("Copied 1 item"))
            shutil.rmtree(os.path.join(self.dest, "a"))

    def test_the_pipe_resolves_dot_steps_and_refuses_what_names_no_folder(self):
        self.start()
        a = self.send("go", os.path.join(self.src, "a", "b", ".."))
        self.assertEqual(a.returncode, 0, a.stderr)
        until(lambda: self.send("path").stdout.strip().endswith("/src/a"), 20, "src/a shown")
        b = self.send("new-tab", "file://" + os.path.join(self.src, "a", ".", "b"))
        self.assertEqual(b.returncode, 0, b.stderr)
        until(lambda: self.send("path").stdout.strip().endswith("/a/b"), 20, "a/b shown")
        for refused in ("file://elsewhere.example" + self.src, "file://" + self.src + "%00x"):
            for command in ("go", "new-tab"):
                r = self.send(command, refused)
                self.assertEqual(r.returncode, 1, (command, refused, r.stdout))
                self.assertTrue(r.stderr.startswith("There's no folder"), r.stderr)
        self.assertTrue(self.send("path").stdout.strip().endswith("/a/b"))

    def test_another_machines_file_and_a_nul_are_refused_with_a_notice(self):
        self.start()
        self.put_uri_list("file://elsewhere.example" + os.path.join(self.src, "a", "x.txt") + "\r\n")
        self.paste()
        self.dismiss(self.notice("Couldn't paste"))
        self.put_uri_list("file://" + os.path.join(self.src, "a", "x") + "%00y.txt\r\n")
        self.paste()
        node = self.notice("Couldn't paste")
        self.assertEqual(os.listdir(self.dest), [])
        self.assertEqual(self.jobs(), 0)
        # A list holding both a good path and a refused one: the good one is copied, the other named.
        self.dismiss(node)
        good = os.path.join(self.src, "a", "x.txt")
        self.put_uri_list("file://" + good + "\r\nfile://elsewhere.example/etc/hostname\r\n")
        self.paste()
        until(lambda: os.path.exists(os.path.join(self.dest, "x.txt")) and
              digest(os.path.join(self.dest, "x.txt")) == digest(good), 30, "x.txt copied")
        self.assertEqual(os.listdir(self.dest), ["x.txt"])
        until(lambda: self.jobs() == 1, 20, "the one copy job's row")

    def test_a_megabyte_address_and_a_relative_entry_are_refused_and_named(self):
        self.start()
        # An address longer than any path: refused before any job, named by its start only.
        self.put_uri_list("file:///" + "a" * (1 << 20) + "\r\n")
        self.paste()
        node = self.notice("Couldn't paste")
        self.assertLess(len(node.name), 400)
        self.assertEqual(self.jobs(), 0)
        self.dismiss(node)
        # A relative entry: left out, and said so.
        self.put_uri_list("some/relative/file.txt\r\n")
        self.paste()
        self.dismiss(self.notice("Couldn't paste \u201csome/relative/file.txt\u201d"))
        self.assertEqual(self.jobs(), 0)
        # Beside a good one: the good one is copied.
        good = os.path.join(self.src, "a", "x.txt")
        self.put_uri_list("file://" + good + "\r\nsome/relative/file.txt\r\n")
        self.paste()
        until(lambda: os.path.exists(os.path.join(self.dest, "x.txt")) and
              digest(os.path.join(self.dest, "x.txt")) == digest(good), 30, "x.txt copied")
        self.assertEqual(os.listdir(self.dest), ["x.txt"])
        until(lambda: self.jobs() == 1, 20, "the one copy job's row")
        self.assertLess(len(sqlite(self.db, "select coalesce(error, '') from jobs")), 1000)

    def drop(self, uri):
        """Drags the address from the tests' drag source onto the middle of the
        file list; gives what the source was told."""
        source = DragSource(self, DRAG_SOURCE, "--allow=copy", uri)
        self.assertEqual(source.take("ready"), "ready")
        until(lambda: self.window_ids("drag source"), 30, "the drag source's window")
        time.sleep(0.5)
        x0, y0, x1, y1 = 1260, 80, 500, 500
        self.x.xdotool("mousemove", "--sync", str(x0), str(y0))
        self.x.xdotool("mousedown", "1")
        for i in range(1, 25):
            self.x.xdotool("mousemove", str(x0 + (x1 - x0) * i // 24), str(y0 + (y1 - y0) * i // 24))
            time.sleep(0.04)
        # Let go only once the window has answered the drag, over the list.
        source.take("over ", 30)
        for dx in (1, -1, 0):
            self.x.xdotool("mousemove", "--sync", str(x1 + dx), str(y1))
            time.sleep(0.2)
        self.x.xdotool("mouseup", "1")
        told = source.take("dropped", 30)
        source.close()
        return told

    def test_a_dropped_dot_dot_lands_in_the_folder_under_the_pointer(self):
        if not os.access(DRAG_SOURCE, os.X_OK):
            uitest.skip_missing("the drag source is not built")
        self.start()
        window = self.focus_main_window()
        self.x.xdotool("windowmove", "--sync", window, "0", "0")
        self.x.xdotool("windowsize", "--sync", window, "1000", "800")
        # Another machine's file: refused with a notice, and no job.
        self.drop("file://elsewhere.example" + os.path.join(self.src, "a", "x.txt"))
        self.dismiss(self.notice("Couldn't drop"))
        self.assertEqual(self.jobs(), 0)
        self.assertEqual(os.listdir(self.dest), [])
        self.assertEqual(self.drop("file://" + os.path.join(self.src, "a", "b", "..")), "dropped copy")
        try:
            until(self.copied_a, 30, "a copied into dest by the drop")
        except AssertionError as e:
            found = sorted(os.path.relpath(os.path.join(base, n), self.outer)
                           for base, dirs, files in os.walk(self.outer) for n in dirs + files)
            raise AssertionError(f"{e}; beside dest: {found}; the jobs' rows: {self.jobs()}") from None
        self.assertEqual(os.listdir(self.outer), ["dest"])
        self.assertEqual(os.listdir(self.dest), ["a"])


if __name__ == "__main__":
    main_on_a_private_bus()
