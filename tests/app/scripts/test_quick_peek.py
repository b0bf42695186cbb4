"""The quick peek and the meta data viewer in the real program: the demo
scene "peek" pictured with --snapshot (the dimmed window, the card), and
under a private X server Space on a picture shows the card labelled "Quick
peek" with the picture's label and key hints, Page Down goes on to the next
file, a click on the card keeps it, Escape and a click on the dimmed margin
close it; "Meta data" of a picture read through AT-SPI ("Size: …" lines),
Escape closing it; Copy special's full paths and files read back with xclip. Names and roles come through AT-SPI on a private D-Bus
session."""
import os
import subprocess

from apptest import AccessTest, AppTest, main_on_a_private_bus, until
from uitest import pixel

HINT = ("Arrows scroll \u00b7 + and \u2212 zoom \u00b7 Page Up and Page Down: previous and next file"
        " \u00b7 Space or Esc closes")


def pictures(folder):
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["convert", "-size", "100x50", "xc:red", os.path.join(folder, "a-small.png")], check=True)
    subprocess.run(["convert", "-size", "400x300", "xc:blue", os.path.join(folder, "b-photo.png")], check=True)
    with open(os.path.join(folder, "c-notes.txt"), "w") as f:
        f.write("one\ntwo\n")


class PeekScene(AppTest):
    def test_the_card_over_the_dimmed_window(self):
        folder = self.home.path("home", "pics")
        pictures(folder)
        png = self.home.path("peek.png")
        done = self.home.run(folder, "--demo", "peek", "--snapshot", png, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        # The window's light background dimmed to half beside the card.
        margin = pixel(png, 10, 300)
        self.assertTrue(all(int(margin[i:i + 2], 16) < 0x90 for i in (0, 2, 4)), margin)
        # The small picture enlarged to fill the card: red in its middle.
        self.assertEqual(pixel(png, 640, 360), "FF0000")


class PeekInTheProgram(AccessTest):
    tools = ("convert", "xclip")

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "80", k)

    def card(self, timeout=20.0):
        return self.matching(lambda n: n.name == "Quick peek", "the Quick peek card", timeout)

    def gone(self, name):
        until(lambda: not any(True for _ in self.each(name)), 20, f"{name} gone")

    def each(self, name):
        stack = [self.app]
        while stack:
            n = stack.pop()
            try:
                if n.name == name:
                    yield n
                stack.extend(n.getChildAtIndex(i) for i in range(n.childCount))
            except Exception:
                continue

    def test_space_page_down_clicks_and_escape(self):
        folder = self.home.path("home", "pics")
        pictures(folder)
        self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.click(self.named("b-photo.png"))
        until(lambda: self.send("selected").stdout.strip().endswith("b-photo.png"), 30, "b-photo.png selected")

        self.keys("space")
        card = self.card()
        self.named("Peek at the picture b-photo.png")
        self.named(HINT)
        self.matching(lambda n: (n.name or "").startswith("400 \u00d7 300"), "the line 400 \u00d7 300 \u2026")

        self.keys("Next")
        until(lambda: self.send("selected").stdout.strip().endswith("c-notes.txt"), 30, "c-notes.txt in focus")
        self.named("Peek at the text of c-notes.txt")

        # A click on the card keeps it; one on the dimmed margin closes it.
        e = self.extents(card)
        self.click_at(e.x + e.width // 2, e.y + 20)
        self.card()
        self.click_at(e.x // 2, e.y + e.height // 2)
        self.gone("Quick peek")

        self.keys("space")
        self.card()
        self.keys("Escape")
        self.gone("Quick peek")

    def test_meta_data_of_a_picture(self):
        folder = self.home.path("home", "pics")
        pictures(folder)
        self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.click(self.named("b-photo.png"))
        until(lambda: self.send("selected").stdout.strip().endswith("b-photo.png"), 30, "b-photo.png selected")
        self.assertEqual(self.send("run", "metadata").returncode, 0)
        self.named("Meta data: b-photo.png")
        size = self.matching(lambda n: (n.name or "").startswith("Size: "), "a Size: line")
        self.assertRegex(size.name, r"^Size: .*bytes")
        self.named("Name: b-photo.png")
        self.keys("Escape")
        self.gone("Meta data: b-photo.png")

    def clipboard(self, kind):
        done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", kind], capture_output=True,
                              env=self.display_env(), timeout=30)
        return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""

    def test_copy_special_paths_and_files(self):
        folder = self.home.path("home", "pics")
        pictures(folder)
        with open(os.path.join(folder, "d-more.txt"), "w") as f:
            f.write("more\n")
        self.home.start_ready(folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: self.send("select", "*.txt").stdout.strip() == "2 items selected", 30, "two texts selected")
        self.assertEqual(self.send("run", "copy.special").returncode, 0)
        self.click(self.menu_row("Full paths"))
        # The paths as the programs they are pasted into read them.
        expected = f"{folder}/c-notes.txt\r\n{folder}/d-more.txt"
        until(lambda: self.clipboard("UTF8_STRING") == expected, 20, "the two paths on the clipboard")
        self.named("Copied their full paths")

        self.assertEqual(self.send("run", "copy.special").returncode, 0)
        self.click(self.menu_row("The files (to paste as files)"))
        uris = lambda: [u for u in self.clipboard("text/uri-list").replace("\r", "").split("\n") if u]
        until(lambda: uris() == [f"file://{folder}/c-notes.txt", f"file://{folder}/d-more.txt"], 20,
              "the two files as a URI list")


if __name__ == "__main__":
    main_on_a_private_bus()
