"""Selecting and the clipboard in the real program under a private X server,
as a user does it with the mouse: a click, Shift+click and Ctrl+click give
their selections (read back through the pipe), a band drawn with Ctrl held
flips the items it crosses, the item menu's Copy puts the file's URI on the
X clipboard (read with xclip), its Cut dims the item, and the background
menu's Paste in another folder copies or moves the files (checked by their
content hash). The names to click come through AT-SPI on a private D-Bus
session."""
import hashlib
import os
import subprocess
import time

from apptest import AccessTest, main_on_a_private_bus, uitest, until

NAMES = ("a.txt", "b.txt", "c.txt", "d.txt", "e.txt")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class SelectionInTheWindow(AccessTest):
    tools = ("xclip", "import", "convert")

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        self.dest = self.home.path("home", "dest")
        os.makedirs(self.folder)
        os.makedirs(self.dest)
        for i, n in enumerate(NAMES):
            with open(os.path.join(self.folder, n), "w") as f:
                f.write(n * (i + 1) * 100)
        self.places = {}

    def selected(self):
        """The names of the selected items (the pipe gives host paths)."""
        text = self.send("selected").stdout.rstrip("\n")
        return sorted(p.split("/")[-1] for p in text.split("\n")) if text else []

    def place(self, name):
        """Where an item's row is; read once, as the accessibility tree may
        keep rows of a folder shown before."""
        if name not in self.places:
            self.places[name] = self.extents(self.named(name))
        return self.places[name]

    def centre(self, name):
        e = self.place(name)
        return e.x + e.width // 2, e.y + e.height // 2

    def click_name(self, name, button=1, modifier=None):
        self.click_at(*self.centre(name), button=button, modifier=modifier)

    def choose(self, name):
        self.click(self.menu_row(name))

    def region(self, name):
        """The pixels of an item's name, with the pointer out of the way."""
        self.x.xdotool("mousemove", "--sync", "1390", "890")
        e = self.place(name)
        last = [None]

        def steady():
            # The hover's light fades: the pixels once two screens agree.
            pixels = self.crop(e)
            same, last[0] = pixels == last[0], pixels
            return pixels if same else None
        return until(steady, 30, f"the pixels of {name} settled")

    def crop(self, e):
        png = self.home.path("screen.png")
        subprocess.run(["import", "-window", "root", png], env=self.display_env(),
                       check=True)
        return subprocess.run(["convert", png, "-crop", f"{e.width}x{e.height}+{e.x}+{e.y}", "+repage",
                               "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout

    def test_clicks_band_copy_cut_and_paste(self):
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        for name in NAMES:
            self.place(name)

        # A click selects one item; Shift+click the range from it; Ctrl+click adds and takes away.
        for name, modifier, expected in [("b.txt", None, ["b.txt"]),
                                         ("d.txt", "shift", ["b.txt", "c.txt", "d.txt"]),
                                         ("a.txt", "ctrl", ["a.txt", "b.txt", "c.txt", "d.txt"]),
                                         ("c.txt", "ctrl", ["a.txt", "b.txt", "d.txt"]),
                                         ("e.txt", None, ["e.txt"]),
                                         ("c.txt", "shift", ["c.txt", "d.txt", "e.txt"])]:
            self.click_name(name, modifier=modifier)
            until(lambda: self.selected() == expected, 10, f"{expected} after {modifier or 'a'} click on {name}")

        # A band drawn with Ctrl from below the last item up to b.txt flips b to e.
        self.click_name("a.txt")
        self.click_name("c.txt", modifier="ctrl")
        ax, _ = self.centre("a.txt")
        _, by = self.centre("b.txt")
        last = self.place("e.txt")
        start_y = last.y + last.height + 60
        self.x.xdotool("mousemove", "--sync", str(ax), str(start_y))
        self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("mousedown", "1")
        for y in range(start_y - 10, by - 1, -10):
            self.x.xdotool("mousemove", str(ax), str(y))
            time.sleep(0.03)  # a hand's drag: a step every few hundredths of a second
        self.x.xdotool("mousemove", "--sync", str(ax), str(by))
        self.x.xdotool("mouseup", "1")
        self.x.xdotool("keyup", "ctrl")
        until(lambda: self.selected() == ["a.txt", "b.txt", "d.txt", "e.txt"], 10, "the band's items flipped")

        # The background menu's Select row, its pattern row, and the prompt typed into.
        self.click_name("c.txt")
        self.click_at(ax, start_y, button=3)
        self.choose("Select")
        self.choose("With a pattern…")
        self.focused_text(what="the pattern's prompt")
        self.x.xdotool("type", "--delay", "60", "*.txt; -c*; -e*")
        self.x.xdotool("key", "Return")
        until(lambda: self.selected() == ["a.txt", "b.txt", "d.txt"], 10, "the pattern's selection")

        # The item menu's Copy: the file's URI on the clipboard, not marked as cut.
        self.click_name("a.txt")
        self.click_name("a.txt", button=3)
        self.choose("Copy")
        uri = "file://" + os.path.join(self.folder, "a.txt")
        until(lambda: self.clipboard("text/uri-list").strip() == uri, 60, "the URI on the clipboard")
        self.assertTrue(self.clipboard("x-special/gnome-copied-files").startswith("copy\n"))

        # The background menu's Paste in another folder copies it.
        self.send("go", self.dest)
        until(lambda: self.send("path").stdout.strip().endswith("/dest"), 20, "the other folder")
        self.click_at(ax, start_y, button=3)
        self.choose("Paste")
        copied = os.path.join(self.dest, "a.txt")
        until(lambda: os.path.exists(copied) and digest(copied) == digest(os.path.join(self.folder, "a.txt")), 20,
              "the copy")

        # Cut dims b.txt and leaves c.txt as it was; Paste then moves it.
        self.send("go", self.folder)
        until(lambda: self.send("path").stdout.strip().endswith("/work"), 20, "back in the folder")
        # The copy's notice pushes the list down: its dismiss button (24 px, 12 px in) puts it back.
        notice = uitest.wait_accessible(self.app, lambda n: (n.name or "").startswith("Copied 1 item"), 20)
        self.assertIsNotNone(notice, "the copy's notice")
        e = self.extents(notice)
        self.click_at(e.x + e.width - 24, e.y + 24)
        until(lambda: uitest.find_accessible(self.app, lambda n: (n.name or "").startswith("Copied 1 item")) is None,
              20, "the notice dismissed")
        self.click_name("b.txt")
        until(lambda: self.selected() == ["b.txt"], 10, "b.txt selected")
        before_b, before_c = self.region("b.txt"), self.region("c.txt")
        self.click_name("b.txt", button=3)
        self.choose("Cut")
        until(lambda: self.clipboard("x-special/gnome-copied-files").startswith("cut\n"), 60, "b.txt cut")
        until(lambda: self.region("b.txt") != before_b, 10, "b.txt dimmed")
        self.assertEqual(self.region("c.txt"), before_c)
        b_hash = digest(os.path.join(self.folder, "b.txt"))
        self.send("go", self.dest)
        until(lambda: self.send("path").stdout.strip().endswith("/dest"), 20, "the other folder again")
        self.click_at(ax, start_y, button=3)
        self.choose("Paste")
        moved = os.path.join(self.dest, "b.txt")
        until(lambda: os.path.exists(moved) and not os.path.exists(os.path.join(self.folder, "b.txt")), 20,
              "the move")
        self.assertEqual(digest(moved), b_hash)
        self.home.stop(proc)

    def test_the_pipe_selects_by_pattern_and_the_status_strip_counts(self):
        os.makedirs(os.path.join(self.folder, "sub"))
        with open(os.path.join(self.folder, "notes.log"), "w") as f:
            f.write("log")
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        until(lambda: self.send("path").stdout.strip().endswith("/work"), 20, "the folder")
        answer = until(lambda: (lambda r: r if r.stdout.strip().startswith("5 ") else None)(
            self.send("select", "*.txt")), 20, "the folder listed")
        self.assertEqual((answer.returncode, answer.stdout.strip()), (0, "5 items selected"))
        listed = self.send("selected").stdout.rstrip("\n").split("\n")
        self.assertEqual(sorted(p.split("/")[-1] for p in listed), list(NAMES))
        self.assertTrue(all(p.startswith(listed[0].rsplit("/", 1)[0] + "/") for p in listed), listed)
        # Five of seven items (the folder counts), and their size (7,500 bytes).
        strip = uitest.wait_accessible(self.app, lambda n: (n.name or "").startswith("5 of 7 items selected"), 20)
        self.assertIsNotNone(strip, "the status strip's count")
        self.assertRegex(strip.name, r"^5 of 7 items selected · 7\.3 KB\. ")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
