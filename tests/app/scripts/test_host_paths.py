"""Paths that other programs get, in the real program under a private X
server, read through AT-SPI on a private D-Bus session: Edit › Copy special
› Full paths and The folders they're in put this machine's paths on the
clipboard (/home/…, as a Linux program reads them), never the window's
C:\\ form."""
import subprocess

from apptest import main_on_a_private_bus, until
from test_texts_fit import WindowTexts


class CopySpecialPaths(WindowTexts):
    tools = ("xclip",)

    def clipboard(self):
        # As bytes: the lines end in CR LF, which text mode would fold.
        done = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                              env=self.display_env(), timeout=30)
        return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""

    def copy_special(self, row):
        self.close_menus()
        titles = self.menu_titles()
        self.press(titles[1])  # Edit
        edit = self.wait_menu(what="the Edit menu")
        self.press(next(node for label, node in edit if label == "Copy special"))
        rows = self.wait_menu(edit, "the Copy special menu")
        self.press(next(node for label, node in rows if label == row))

    def test_full_paths_and_folders_are_host_paths(self):
        self.start_in("en")
        for words in (("select", "*.txt"),):
            done = self.home.run("--send", *words, env=self.lang_env)
            self.assertEqual(done.returncode, 0, done.stderr)
        self.copy_special("Full paths")
        want = "\r\n".join(self.home.path("home", "work", n) for n in ("a.txt", "b.txt"))
        until(lambda: self.clipboard() == want, 30, f"{want!r} on the clipboard (it holds {self.clipboard()!r})")
        self.copy_special("The folders they're in")
        until(lambda: self.clipboard() == self.home.path("home", "work"), 30, "the folder on the clipboard")
        self.assertNotIn("C:", self.clipboard())


if __name__ == "__main__":
    main_on_a_private_bus()
