"""Preferences' "Back up…", "Restore…", suggestion banners and folder-opening
row in the real program under a private X server, read through AT-SPI on a
private D-Bus session and driven with xdotool: a backup with the suggested
name through the window's own file chooser (opened with sqlite3: version 40,
intact), a cancelled chooser changing nothing, a text file refused for
Restore, a FIFO refused at once with Back up… working right after, the
backup restored and a restart bringing the old setting back
with "Restored from your backup"; the file-name index's banner on Tools and
Find while the index is there but not in use, on no other page and none
while a search is typed, "No thanks" kept across a restart; the accent strip
of a banner probed on the screen in the light and the dark theme; the "Open
folders in Orvanel" row answered by `xdg-mime query default inode/directory`
in the private home, and an installed copy taking folder opening over at its
start; "Use the index" over a real locate database mounted in a private
namespace."""
import os
import shutil
import stat
import subprocess
import time

from apptest import PROGRAM, AccessTest, main_on_a_private_bus, sqlite, uitest, until, watch_error_output

BACKUP = "Orvanel backup.orvekbackup"
INDEX = "A file-name index is here, but not in use"


def pixel(image, x, y):
    out = subprocess.run(["convert", image, "-format", f"%[hex:p{{{x},{y}}}]", "info:"], capture_output=True,
                         text=True, check=True).stdout.strip()
    return out[:6].upper()


class PreferencesExtras(AccessTest):
    screen_size = "1400x900"
    tools = ("sqlite3", "convert", "import", "xdg-mime")

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "b.txt"), "w") as f:
            f.write("b")
        # The desktop's default for web pages and folders: a stand-in that notes what it was asked to open.
        browser = self.home.stand_ins.add("recorder")
        apps = self.home.path("data", "applications")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "recorder.desktop"), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Recorder\nExec={browser} %u\n"
                    "MimeType=x-scheme-handler/https;x-scheme-handler/http;inode/directory;\n")
        self.env.update(XDG_CONFIG_HOME=self.home.path("home", ".config"),
                        ORVANEL_EVERYTHING="OrvanelScriptTestTool", ORVANEL_POWERTOYS="off",
                        ORVANEL_EVERYTHING_EXE=self.home.path("home", "no-tool"))
        self.env.pop("XDG_CURRENT_DESKTOP", None)
        for kind in ("x-scheme-handler/https", "x-scheme-handler/http", "inode/directory"):
            subprocess.run(["xdg-mime", "default", "recorder.desktop", kind], env=self.env, check=True)

    def stored(self, key):
        return sqlite(self.db, f"SELECT value FROM settings WHERE key = '{key}'")

    def start(self, program=None):
        proc = self.home.start_ready(self.folder, env=self.env) if program is None else self.start_copy(program)
        self.find_app()
        self.focus_main_window()
        self.named("b.txt", timeout=30.0)
        return proc

    def start_copy(self, program):
        proc = subprocess.Popen([program, self.folder], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)
        watch_error_output(proc)
        self.home.procs.append(proc)
        until(lambda: proc.poll() is not None or self.home.answers(self.env), 60, "the copy answering")
        return proc

    def shown(self, prefix):
        return uitest.find_accessible(self.app, lambda n: (n.name or "").startswith(prefix)
                                      and n.getState().contains(self.pyatspi.STATE_SHOWING))

    def open_prefs(self):
        self.assertEqual(self.send("run", "prefs").returncode, 0)
        return self.node(self.pyatspi.ROLE_DIALOG, "Preferences")

    def section(self, name):
        a = self.pyatspi
        self.node(a.ROLE_LIST_ITEM, name).queryAction().doAction(0)
        until(lambda: self.node(a.ROLE_LIST_ITEM, name).getState().contains(a.STATE_SELECTED), 20, f"{name} chosen")

    def close_prefs(self, button="Cancel"):
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, button))
        until(lambda: self.shown("Preferences") is None or self.find_panel() is None, 20, "Preferences closed")

    def find_panel(self):
        return uitest.find_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_DIALOG
                                      and n.name == "Preferences")

    def chooser(self, typed=None, replace=False):
        a = self.pyatspi
        name = self.matching(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "File name"
                             and n.getState().contains(a.STATE_SHOWING), "the chooser's name field", 30.0)
        if typed:
            # The Open chooser starts in its list of files.
            self.click(name)
        until(lambda: name.getState().contains(a.STATE_FOCUSED), 20, "the name field focused")
        if typed is None:
            self.x.xdotool("key", "Escape")
            return
        if typed:
            self.x.xdotool("key", "ctrl+a")
            self.x.xdotool("type", "--delay", "30", typed)
        self.x.xdotool("key", "Return")
        if replace:
            # Over a file that is there the chooser asks first.
            self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Replace", timeout=30.0))

    def screen(self):
        image = self.home.path("tmp", f"screen{time.monotonic_ns()}.png")
        subprocess.run(["import", "-window", "root", image], env=self.display_env(), check=True)
        return image

    def keep(self, image, name):
        """A copy of a screen for people to look at, where the run keeps its pictures."""
        out = os.environ.get("ORV_TEST_OUT")
        if out:
            os.makedirs(out, exist_ok=True)
            shutil.copy(image, os.path.join(out, name))

    def find_backups(self):
        found = []
        for folder, _, files in os.walk(self.home.root):
            found += [os.path.join(folder, f) for f in files if f == BACKUP]
        return found

    def test_back_up_and_restore(self):
        a = self.pyatspi
        proc = self.start()
        self.open_prefs()
        # Back up with the suggested name.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Back up…"))
        self.chooser("")
        self.named(f"Backed up everything to {BACKUP}.", timeout=60.0)
        backups = self.find_backups()
        self.assertEqual(len(backups), 1, backups)
        backup = backups[0]
        self.assertEqual(sqlite(backup, "PRAGMA user_version"), sqlite(self.db, "PRAGMA user_version"))
        self.assertEqual(sqlite(backup, "PRAGMA integrity_check"), "ok")
        self.assertEqual(stat.S_IMODE(os.stat(backup).st_mode) & ~stat.S_IMODE(os.stat(self.db).st_mode), 0)
        # A cancelled chooser changes nothing, the message included.
        before = os.stat(backup).st_mtime_ns
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Back up…"))
        self.chooser(None)
        self.named(f"Backed up everything to {BACKUP}.")
        self.assertEqual(os.stat(backup).st_mtime_ns, before)
        # Over the backup: replaced by a fresh one holding what changed since.
        sqlite(self.db, "INSERT INTO settings (key, value, created_at, updated_at) VALUES ('test.mark', '\"second\"', 0, 0)")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Back up…"))
        self.chooser("", replace=True)
        until(lambda: os.stat(backup).st_mtime_ns != before, 60, "the backup replaced")
        self.named(f"Backed up everything to {BACKUP}.")
        self.assertEqual(sqlite(backup, "SELECT value FROM settings WHERE key = 'test.mark'"), '"second"')
        self.assertEqual(self.find_backups(), [backup])
        # The database itself is refused, and the store stays sound.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Back up…"))
        self.chooser(self.db, replace=True)
        self.matching(lambda n: (n.name or "").startswith("Couldn't back up: "), "the refusal", 60.0)
        self.assertEqual(sqlite(self.db, "PRAGMA integrity_check"), "ok")

        # A setting changed after the backup.
        self.section("Bars")
        self.click(self.node(a.ROLE_CHECK_BOX, "Show the tab bar"))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Apply"))
        self.named("Saved.")
        until(lambda: self.stored("bar.tabs") == "false", 20, "bar.tabs stored")
        # A text file is refused and stages nothing.
        notes = self.home.path("home", "notes.orvekbackup")
        with open(notes, "w") as f:
            f.write("not a backup\n")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Restore…"))
        self.chooser(notes)
        self.matching(lambda n: (n.name or "").endswith("isn't a Orvanel backup."), "the refusal", 60.0)
        self.assertFalse(os.path.exists(self.db + ".restore"))
        # So is a damaged database (the start of the program's own): it is
        # only read, and nothing is written beside it.
        cut = self.home.path("home", "t3.orvekbackup")
        with open(self.db, "rb") as whole, open(cut, "wb") as f:
            f.write(whole.read(100000))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Restore…"))
        self.chooser(cut)
        self.matching(lambda n: "t3.orvekbackup" in (n.name or "") and (n.name or "").endswith(
            "isn't a Orvanel backup."), "the damaged file's refusal", 60.0)
        self.assertEqual(sorted(n for n in os.listdir(os.path.dirname(cut)) if n.startswith("t3.")),
                         ["t3.orvekbackup"])
        self.assertFalse(os.path.exists(self.db + ".restore"))
        # So is a FIFO, at once, and Back up… works right after.
        fifo = self.home.path("home", "pipe.orvekbackup")
        os.mkfifo(fifo)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Restore…"))
        self.chooser(fifo)
        self.matching(lambda n: "pipe.orvekbackup" in (n.name or "") and (n.name or "").endswith(
            "isn't a Orvanel backup."), "the FIFO's refusal", 60.0)
        self.assertFalse(os.path.exists(self.db + ".restore"))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Back up…"))
        self.chooser(self.home.path("home", "after.orvekbackup"))
        self.named("Backed up everything to after.orvekbackup.", timeout=60.0)
        # The backup is staged.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Restore…"))
        self.chooser(backup)
        self.named(f"{BACKUP} goes back in when Orvanel next starts. What you have now is kept beside it.", 60.0)
        self.assertTrue(os.path.exists(self.db + ".restore"))
        self.close_prefs()
        self.home.stop(proc)

        # The next start puts it back: the setting as it was, and the notice.
        proc = self.start()
        until(lambda: self.shown("Restored from your backup"), 30, "the restore's notice")
        self.assertEqual(self.stored("bar.tabs"), "")
        self.assertTrue(os.path.exists(self.db + ".before-restore"))
        self.home.stop(proc)

    def banner_titles(self):
        """The banners' headlines shown, top to bottom."""
        a = self.pyatspi
        found = []

        def walk(n):
            for i in range(n.childCount):
                c = n.getChildAtIndex(i)
                if c is None:
                    continue
                if c.getRole() in (a.ROLE_GROUPING, a.ROLE_PANEL) and c.name == INDEX \
                        and c.getState().contains(a.STATE_SHOWING):
                    found.append((self.extents(c).y, c.name))
                walk(c)
        walk(self.app)
        return [name for _, name in sorted(found)]

    def banner(self, title):
        a = self.pyatspi
        return self.matching(lambda n: n.getRole() in (a.ROLE_GROUPING, a.ROLE_PANEL) and n.name == title,
                             f"the banner {title!r}")

    def test_banners(self):
        a = self.pyatspi
        # An index there but not in use: a program standing in for it.
        tool = self.home.stand_ins.add("index-tool")
        self.env["ORVANEL_EVERYTHING_EXE"] = tool
        proc = self.start()
        self.open_prefs()
        self.section("Tools")
        until(lambda: self.banner_titles() == [INDEX], 30, "the index's banner on Tools")
        self.section("Find")
        until(lambda: self.banner_titles() == [INDEX], 20, "the index's banner on Find")
        for page in ("General", "Startup", "Appearance", "Navigation"):
            self.section(page)
            until(lambda: self.banner_titles() == [], 20, f"no banner on {page}")
        # None while a search is typed; it comes back when it is emptied.
        self.section("Tools")
        until(lambda: self.banner_titles() == [INDEX], 20, "the banner again")
        self.x.xdotool("type", "--delay", "60", "find")
        until(lambda: self.banner_titles() == [], 20, "no banner while searching")
        self.x.xdotool("key", "Escape")
        until(lambda: self.banner_titles() == [INDEX], 20, "the banner after the search")

        # The accent strip at the banner's left edge, in the light theme and the dark one.
        banner = self.banner(INDEX)
        e = self.extents(banner)
        shot = self.screen()
        self.keep(shot, "prefs_banners_light.png")
        self.assertEqual(pixel(shot, e.x + 2, e.y + e.height // 2), "9A4F00")
        self.assertEqual(pixel(shot, e.x + 8, e.y + e.height - 4), "FFF7E0")
        self.section("Colors")
        self.click(self.node(a.ROLE_COMBO_BOX, "Colors"))
        self.click(self.menu_row("Dark"))
        self.section("Tools")
        banner = self.banner(INDEX)
        e = self.extents(banner)
        until(lambda: pixel(self.screen(), e.x + 2, e.y + e.height // 2) == "F0B35A", 20, "the dark theme's strip")
        shot = self.screen()
        self.keep(shot, "prefs_banners_dark.png")
        self.assertEqual(pixel(shot, e.x + 8, e.y + e.height - 4), "3A3320")

        # "No thanks" takes it away for good.
        self.click(self.node(a.ROLE_PUSH_BUTTON, f"No thanks, don't suggest this again: {INDEX}"))
        self.named("Orvanel won't suggest it again.")
        until(lambda: self.banner_titles() == [], 20, "the banner gone")
        until(lambda: self.stored("suggest.everything.hidden") == "true", 20, "the dismissal stored")
        self.close_prefs()
        self.home.stop(proc)
        proc = self.start()
        self.open_prefs()
        self.section("Find")
        self.named("Use the file-name index when there is one")
        self.assertEqual(self.banner_titles(), [])
        self.close_prefs()
        self.home.stop(proc)

    def test_the_backup_chooser_speaks_german_in_a_german_run(self):
        a = self.pyatspi
        self.env["ORVANEL_LANG"] = "de"
        proc = self.start()
        self.assertEqual(self.send("run", "prefs").returncode, 0)
        self.node(a.ROLE_DIALOG, "Einstellungen", timeout=30.0)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Sichern…"))
        self.named("Orvanel sichern", timeout=30.0)
        name = self.matching(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Dateiname"
                             and n.getState().contains(a.STATE_SHOWING), "the chooser's name field", 30.0)
        until(lambda: name.queryText().getText(0, -1) == "Orvanel-Sicherung.orvekbackup", 20,
              "the suggested name in German")
        for button in ("Speichern", "Abbrechen"):
            self.node(a.ROLE_PUSH_BUTTON, button)
        self.keep(self.screen(), "prefs_backup_chooser_de.png")
        until(lambda: name.getState().contains(a.STATE_FOCUSED), 20, "the name field focused")
        self.x.xdotool("key", "Escape")
        until(lambda: self.shown("Orvanel sichern") is None, 20, "the chooser closed")
        self.assertEqual([f for _, _, files in os.walk(self.home.root) for f in files if f.endswith(".orvekbackup")],
                         [])
        self.home.stop(proc)

    def test_start_everything_with_a_real_locate_database(self):
        """The search tool's stand-in over a real locate database: the
        database's path is fixed (/var/lib/plocate/plocate.db), so the program
        runs in a private mount namespace where a database made by updatedb
        for a temp folder is mounted over that folder; nothing on the machine
        is touched."""
        a = self.pyatspi
        indexed = self.home.path("home", "indexed")
        os.makedirs(indexed)
        with open(os.path.join(indexed, "needle-report.txt"), "w") as f:
            f.write("x")
        databases = self.home.path("home", "plocate")
        os.makedirs(databases)
        made = subprocess.run(["updatedb", "-l", "0", "-U", indexed, "-o", os.path.join(databases, "plocate.db")],
                              capture_output=True, text=True)
        if made.returncode != 0:
            self.skipTest(f"updatedb couldn't make a database: {made.stderr.strip()}")
        wrap = ["unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                'mount --bind "$0" /var/lib/plocate && exec "$@"', databases]
        probe = subprocess.run([*wrap, "plocate", "needle-report"], capture_output=True, text=True)
        if probe.returncode != 0 or "needle-report.txt" not in probe.stdout:
            self.skipTest("no private mount namespace here (unshare --user --mount refused): "
                          f"{probe.stderr.strip() or probe.stdout.strip()}")
        self.home.wrap = wrap
        # The real tool's window classes and the locate program, nothing stood in.
        for key in ("ORVANEL_EVERYTHING", "ORVANEL_EVERYTHING_EXE"):
            self.env.pop(key, None)
        proc = self.start()
        self.open_prefs()
        self.section("Tools")
        until(lambda: self.banner_titles() == [INDEX], 30, "the banner to use the index")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Use the index"))
        self.named("Find uses the index from the next search.")
        until(lambda: self.banner_titles() == [], 20, "the banner gone")
        self.close_prefs()
        # The index answers from the database: a new look at the tools finds it in use.
        self.open_prefs()
        self.section("Tools")
        self.named("Use the file-name index when there is one")
        self.assertEqual(self.banner_titles(), [])
        self.close_prefs()
        self.home.stop(proc)

    def xdg_default(self):
        return subprocess.run(["xdg-mime", "query", "default", "inode/directory"], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def test_folder_opening_row(self):
        a = self.pyatspi
        self.assertEqual(self.xdg_default(), "recorder.desktop")
        proc = self.start()
        label = "Open folders in Orvanel instead of the desktop's file manager"
        self.open_prefs()
        self.section("Startup")
        until(lambda: self.stored("explorer.replace") == "false", 20, "the real state stored")
        box = self.node(a.ROLE_CHECK_BOX, label)
        self.assertFalse(box.getState().contains(a.STATE_CHECKED))
        self.click(box)
        self.close_prefs("OK")
        until(lambda: self.xdg_default() == "orvanel.desktop", 20, "folders opened here")
        self.open_prefs()
        self.section("Startup")
        box = self.node(a.ROLE_CHECK_BOX, label)
        self.assertTrue(box.getState().contains(a.STATE_CHECKED))
        self.click(box)
        self.close_prefs("OK")
        until(lambda: self.xdg_default() == "recorder.desktop", 20, "folders given back")
        self.open_prefs()
        self.section("Startup")
        self.assertFalse(self.node(a.ROLE_CHECK_BOX, label).getState().contains(a.STATE_CHECKED))
        self.close_prefs()
        self.home.stop(proc)

    def test_an_installed_copy_takes_folders_over_at_start(self):
        # A copy with the installer's uninstaller beside it.
        folder = self.home.path("home", "installed")
        os.makedirs(folder)
        # The program itself, which the launcher starts.
        real = os.path.join(os.path.dirname(PROGRAM), "orvanel-ui")
        program = os.path.join(folder, "orvanel-ui")
        try:
            os.link(real, program)
        except OSError:
            shutil.copy2(real, program)
        open(os.path.join(folder, "unins000.exe"), "w").close()
        proc = self.start(program)
        until(lambda: self.shown("Folders open in Orvanel now"), 30, "the takeover's notice")
        self.assertEqual(self.xdg_default(), "orvanel.desktop")
        self.assertEqual(self.stored("explorer.replace"), "true")
        self.home.stop(proc)
        # Given back in Preferences, the next start leaves it so.
        proc = self.start(program)
        self.open_prefs()
        self.section("Startup")
        self.click(self.node(self.pyatspi.ROLE_CHECK_BOX,
                             "Open folders in Orvanel instead of the desktop's file manager"))
        self.close_prefs("OK")
        until(lambda: self.xdg_default() == "recorder.desktop", 20, "folders given back")
        self.home.stop(proc)
        proc = self.start(program)
        self.assertIsNone(self.shown("Folders open in Orvanel now"))
        self.assertEqual(self.xdg_default(), "recorder.desktop")
        self.assertEqual(self.stored("explorer.replace"), "false")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
