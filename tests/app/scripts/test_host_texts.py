"""What the window says and checks as this machine has it, in the real program
under a private X server, read through AT-SPI on a private D-Bus session and
typed with xdotool:
  - New folder counts bytes against this file system's limits (a path of
    4,095 bytes at the most) and refuses a longer path before any job;
  - the folder-format dialog's pattern prompt speaks in host paths
    (*/Photos/*, /home/me/work/*), and a pattern so saved takes the folders
    it names;
  - the row that extracts an archive next to itself names the archive's kind;
  - the archive card's kind and the made file's extension agree, whichever
    the user changed last;
  - the tip of the day speaks the user's language."""
import os
import subprocess
import tarfile
import zipfile

import apptest
from apptest import AccessTest, main_on_a_private_bus, sqlite, until
from test_shown_texts import Catalogue


def windows(host):
    return "C:" + host.replace("/", "\\")


class HostTexts(AccessTest):
    tools = ("sqlite3", "7zz")

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        os.makedirs(os.path.join(self.work, "sub"))
        with open(os.path.join(self.work, "a.txt"), "w") as f:
            f.write("hello")

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def type(self, text, delay="30"):
        self.x.xdotool("type", "--delay", delay, text)

    def start(self, *args, env=None):
        proc = self.home.start_ready(*args, env=env or self.env)
        self.find_app()
        self.focus_main_window()
        return proc

    def select(self, pattern, count=1):
        self.assertEqual(self.send("select", pattern).returncode, 0)
        until(lambda: len(self.send("selected").stdout.splitlines()) == count, 30, f"{count} selected")

    def shown(self, text, what=None, timeout=30.0):
        return self.matching(lambda n: n.name == text, what or repr(text), timeout)

    def field(self, name):
        return self.matching(lambda n: n.getRole() == self.pyatspi.ROLE_TEXT and n.name == name, f"the field {name}")

    def field_text(self, node):
        return node.queryText().getText(0, -1)

    def test_new_folder_counts_bytes_against_the_hosts_limits(self):
        # A folder deep enough that a short name reaches past 4,095 bytes.
        deep = self.home.path("home", "deep")
        while len(deep) < 3900:
            deep = os.path.join(deep, "d" * min(200, 3900 - len(deep) + 10))
        os.makedirs(deep)
        proc = self.start(deep)
        self.keys("ctrl+shift+n")
        names = self.focused_text(what="the names box")
        self.keys("ctrl+a")
        self.type("Reports")
        self.shown(f"7 bytes · path {len(deep) + 8:,} of 4,095 bytes", "the count in bytes")
        # Past the host's limit: said under the box, and nothing is made.
        room = 4095 - len(deep) - 1
        self.keys("ctrl+a")
        self.type("r" * (room + 1), delay="5")
        until(lambda: names.description == "The longest path is 4,096 bytes; this system takes 4,095 at the most",
              30, "the path refused")
        create = self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Create")
        self.assertFalse(create.getState().contains(self.pyatspi.STATE_ENABLED))
        self.keys("BackSpace")
        self.shown(f"{room} bytes · path 4,095 of 4,095 bytes", "the longest path taken")
        self.keys("Return")
        until(lambda: os.listdir(deep) == ["r" * room], 30, "the folder of the longest path made")
        self.home.stop(proc)

    def test_the_pattern_prompt_speaks_in_host_paths(self):
        proc = self.start("--format-dialog", self.work)
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Save for…"))
        self.click(self.menu_row("Folders matching a pattern…"))
        self.shown("A path with * for any text and ? for one character, such as */Photos/*. Start with re: for a "
                   "regular expression.", "the prompt's hint in the host's form")
        field = self.focused_text(what="the pattern field")
        self.assertEqual(self.field_text(field), self.work + "/*")
        self.keys("ctrl+a", "BackSpace", "Return")
        self.shown("Type a pattern, such as */Photos/*.", "the empty pattern's message")
        self.type(self.work + "/*")
        self.keys("Return")
        until(lambda: sqlite(self.db, "select pattern from folder_formats where scope = 'path_pattern'") ==
              self.work + "/*", 30, "the pattern stored as typed")
        # The pattern takes the folders below the folder, and the status bar names it.
        self.assertEqual(self.send("go", windows(os.path.join(self.work, "sub"))).returncode, 0)
        self.shown(f"Format for folders like {self.work}/*", "the folder's format from the pattern")
        self.home.stop(proc)

    def test_extracting_next_to_an_archive_names_its_kind(self):
        inner = self.home.path("tmp", "inner")
        os.makedirs(inner)
        with open(os.path.join(inner, "inside.txt"), "w") as f:
            f.write("inside")
        subprocess.run(["7zz", "a", "-bd", os.path.join(self.work, "seven.7z"), "inside.txt"], cwd=inner,
                       check=True, capture_output=True)
        with tarfile.open(os.path.join(self.work, "packed.tar.gz"), "w:gz") as t:
            t.add(os.path.join(inner, "inside.txt"), "inside.txt")
        with zipfile.ZipFile(os.path.join(self.work, "zipped.zip"), "w") as z:
            z.write(os.path.join(inner, "inside.txt"), "inside.txt")
        proc = self.start(self.work)
        for archive, row, folder in (("seven.7z", "Extract next to the 7z file", "seven"),
                                     ("packed.tar.gz", "Extract next to the Tar + gzip file", "packed.tar"),
                                     ("zipped.zip", "Extract next to the zip", "zipped")):
            with self.subTest(archive):
                self.assertEqual(self.send("go", windows(os.path.join(self.work, archive))).returncode, 0)
                self.click(self.node(self.pyatspi.ROLE_LIST_ITEM, "inside.txt", timeout=30.0), button=3)
                self.click(self.menu_row(row))
                made = os.path.join(self.work, folder, "inside.txt")
                until(lambda: os.path.exists(made) and open(made).read() == "inside", 30, f"{archive} extracted")
        self.home.stop(proc)

    def test_the_archive_kind_and_the_extension_agree(self):
        a = self.pyatspi
        proc = self.start(self.work)

        def card(kind_row=None, typed=None, kind_after=None):
            """The archive card for a.txt: a kind chosen, a name typed, a kind chosen after it; Create."""
            self.select("a.txt")
            self.assertEqual(self.send("run", "zip").returncode, 0)
            name = self.focused_text(what="the archive's name")
            for step, value in (("kind", kind_row), ("name", typed), ("kind", kind_after)):
                if value is None:
                    continue
                if step == "kind":
                    self.click(self.node(a.ROLE_COMBO_BOX, "Kind of archive"))
                    self.click(self.menu_row(value))
                else:
                    self.click(name)
                    self.keys("ctrl+a")
                    self.type(value)
            return name

        # A name typed after the kind: the kind decides the extension.
        card("7z (.7z)", "names.zip")
        self.keys("Return")
        until(lambda: os.path.exists(os.path.join(self.work, "names.7z")), 30, "names.7z made")
        self.assertFalse(os.path.exists(os.path.join(self.work, "names.zip")))
        with open(os.path.join(self.work, "names.7z"), "rb") as f:
            self.assertEqual(f.read(6), b"7z\xbc\xaf\x27\x1c")
        # A kind chosen after the name: the name follows the kind.
        name = card(None, "more.7z", "Zip (.zip)")
        until(lambda: self.field_text(name) == "more.zip", 20, "the name following the kind")
        self.keys("Return")
        until(lambda: os.path.exists(os.path.join(self.work, "more.zip")), 30, "more.zip made")
        self.assertTrue(zipfile.is_zipfile(os.path.join(self.work, "more.zip")))
        self.assertFalse(os.path.exists(os.path.join(self.work, "more.7z")))
        self.home.stop(proc)

    def test_the_tip_of_the_day_speaks_german(self):
        env = dict(self.env, ORVANEL_LANG="de")
        proc = self.start(self.work, env=env)
        english = set(sqlite(self.db, "select text from tips").splitlines())
        german = Catalogue("de").translated
        around = {apptest.catalog_text("de", "Tip of the day"), apptest.catalog_text("de", "Don't show tips")}

        def tip():
            done = self.home.run("--send", "texts", env=env)
            shown = [line.split("\t", 4)[4] for line in done.stdout.splitlines()
                     if "noticeBar" in line.split("\t", 4)[3]]
            if apptest.catalog_text("de", "Tip of the day") not in shown:
                return None
            return [t for t in shown if t not in around] or None

        # Each tip after another (never the same one twice running).
        last = None
        for _ in range(4):
            self.assertEqual(self.home.run("--send", "run", "tip", env=env).returncode, 0)
            message = until(lambda: next((t for t in tip() or () if t != last), None), 30, "a tip shown")
            self.assertTrue(message not in english, f"the tip in English: {message!r}")
            self.assertTrue(message in german, f"the tip in no German of the catalogue: {message!r}")
            last = message
        self.home.stop(proc)

if __name__ == "__main__":
    main_on_a_private_bus()
