"""What comes out of an archive is what went in, in the real program under a
private X server: "Extract here" from an item's menu gives every name in its
own letter case, the stored permission bits (never the set-user-id bit), a
folder's stored time and the symbolic links as links, from archives made by
GNU tar, bsdtar, 7zz and Info-ZIP zip; an item whose name a folder of the
archive already holds asks with the conflict card and the notice counts
what was skipped; an archive opened as a folder lists both spellings of a
name and each folder its own items. Points to click come through AT-SPI."""
import os
import stat
import subprocess

from apptest import AccessTest, main_on_a_private_bus, until

FOLDER_TIME = 1577934245  # 2020-01-02 03:04:05 UTC


def windows(host):
    return "C:" + host.replace("/", "\\")


def read(path):
    with open(path) as f:
        return f.read()


class ArchiveContents(AccessTest):
    tools = ("tar", "bsdtar", "7zz", "zip")

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        src = self.home.path("tmp", "src")
        os.makedirs(self.work)
        for rel, text in (("x.txt", "lower"), ("X.txt", "UPPER"), ("dir/a", "a"), ("DIR/b", "b"),
                          ("run.sh", "#!/bin/sh\n"), ("d/in.txt", "private"), ("suid", "s")):
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        os.chmod(os.path.join(src, "run.sh"), 0o755)
        os.chmod(os.path.join(src, "d", "in.txt"), 0o600)
        os.chmod(os.path.join(src, "suid"), 0o4755)
        os.chmod(os.path.join(src, "d"), 0o750)
        os.symlink("x.txt", os.path.join(src, "link-rel"))
        os.symlink("d", os.path.join(src, "link-dir"))
        os.utime(os.path.join(src, "d"), (FOLDER_TIME, FOLDER_TIME))
        names = ["x.txt", "X.txt", "dir", "DIR", "run.sh", "d", "suid", "link-rel", "link-dir"]
        run = lambda *args, cwd=src: subprocess.run(args, cwd=cwd, check=True, capture_output=True)
        run("tar", "-cf", os.path.join(self.work, "gnu.tar"), *names)
        run("bsdtar", "-czf", os.path.join(self.work, "bsd.tar.gz"), *names)
        run("7zz", "a", "-bd", "-snl", os.path.join(self.work, "seven.7z"), *names)
        run("zip", "-qry", os.path.join(self.work, "info.zip"), *names)
        # A file stored under the name of a folder the archive made just before.
        clash = self.home.path("tmp", "clash")
        os.makedirs(os.path.join(clash, "dir"))
        for rel, text in (("dir/a", "a"), ("other", "the file")):
            with open(os.path.join(clash, rel), "w") as f:
                f.write(text)
        run("bsdtar", "-cf", os.path.join(self.work, "clash.tar"), "-s", ",^other$,dir,", "dir", "other", cwd=clash)

    def start(self):
        proc = self.home.start_ready(self.work, env=self.env)
        self.find_app()
        self.focus_main_window()
        return proc

    def extract_here(self, archive):
        """Extract here from the item menu of the archive's row."""
        row = self.node(self.pyatspi.ROLE_LIST_ITEM, archive, timeout=30.0)
        self.click(row, button=3)
        self.click(self.menu_row("Extract here"))

    def notice(self, text, timeout=60.0):
        return self.matching(lambda n: n.name == text, f"the notice {text!r}", timeout)

    def test_extract_here_gives_back_names_modes_times_and_links(self):
        proc = self.start()
        made = {"gnu.tar": "gnu", "bsd.tar.gz": "bsd", "seven.7z": "seven", "info.zip": "info"}
        for archive, folder in made.items():
            with self.subTest(archive):
                self.extract_here(archive)
                out = os.path.join(self.work, folder)
                self.notice(f"Extracted 9 files from {archive}")
                until(lambda: os.path.lexists(os.path.join(out, "link-dir")), 30, f"{archive}: the links made")
                self.assertEqual(sorted(os.listdir(out)),
                                 ["DIR", "X.txt", "d", "dir", "link-dir", "link-rel", "run.sh", "suid", "x.txt"])
                text = lambda rel: read(os.path.join(out, rel))
                self.assertEqual((text("x.txt"), text("X.txt"), text("dir/a"), text("DIR/b")),
                                 ("lower", "UPPER", "a", "b"))
                self.assertEqual(os.listdir(os.path.join(out, "dir")), ["a"])
                mode = lambda rel: stat.S_IMODE(os.lstat(os.path.join(out, rel)).st_mode)
                self.assertEqual((mode("run.sh"), mode("d"), mode("d/in.txt"), mode("suid")),
                                 (0o755, 0o750, 0o600, 0o755))
                self.assertEqual(os.readlink(os.path.join(out, "link-rel")), "x.txt")
                self.assertEqual(os.readlink(os.path.join(out, "link-dir")), "d")
                # A zip keeps times in steps of two seconds.
                self.assertLessEqual(abs(os.stat(os.path.join(out, "d")).st_mtime - FOLDER_TIME), 2)
        self.home.stop(proc)

    def test_a_taken_name_asks_and_the_notice_counts_the_skipped(self):
        proc = self.start()
        self.extract_here("clash.tar")
        a = self.pyatspi
        card = self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and (n.name or "").startswith("There's already"),
                             "the conflict card", 60)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Skip", within=self.extents(card)))
        self.notice("Extracted 1 file from clash.tar (1 skipped)")
        out = os.path.join(self.work, "clash")
        self.assertTrue(os.path.isdir(os.path.join(out, "dir")))
        self.assertEqual(read(os.path.join(out, "dir", "a")), "a")
        self.home.stop(proc)

    def test_an_archive_as_a_folder_lists_both_spellings(self):
        proc = self.start()
        names = ["x.txt", "X.txt", "dir", "DIR", "a", "b", "link-rel"]
        for archive in ("info.zip", "gnu.tar"):
            with self.subTest(archive):
                inside = windows(os.path.join(self.work, archive))
                host = os.path.join(self.work, archive)  # the pipe answers host paths
                for folder, there, shown in ((inside, host, ["DIR", "dir", "link-rel", "X.txt", "x.txt"]),
                                             (inside + "\\DIR", host + "/DIR", ["b"]),
                                             (inside + "\\dir", host + "/dir", ["a"])):
                    self.assertEqual(self.send("go", folder).returncode, 0)
                    until(lambda: self.send("path").stdout.strip() == there, 20, f"{folder} shown")
                    until(lambda: sorted(self.list_rows(names), key=str.lower) == sorted(shown, key=str.lower), 30,
                          f"{folder}: {shown}")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
