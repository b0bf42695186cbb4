"""The interface language in the real program: the installer's value taken
over once at start, ORVANEL_LANG for one run, and, under a private X server
read through AT-SPI, the Language menu's choice with its notice written from
the chosen language's catalog, "Restart now" refused while a copy runs, and
the restart into a new process (which holds nothing of the old one) with the
same tabs in the new language. The language a run speaks is read from the
pipe's replies; the expected texts come from the repository's catalogs."""
import json
import os
import signal
import subprocess
import time

import apptest
from apptest import AccessTest, AppTest, main_on_a_private_bus, sqlite, until, uitest


def windows_form(host_path):
    return "C:" + host_path.replace("/", "\\")


def write_install_language(config_home, value, root=("Software",)):
    """The registry hive the installer would leave: InstallLanguage under <root>\\Orvanel."""
    folder = os.path.join(config_home, "orvanel", "registry")
    os.makedirs(folder, exist_ok=True)
    data = (value + "\0").encode("utf-16-le").hex()
    key = {"keys": {}, "values": {"InstallLanguage": {"type": 1, "data": data}}}
    for name in reversed(root + ("Orvanel",)):
        key = {"keys": {name: key}, "values": {}}
    hive = key
    with open(os.path.join(folder, "HKEY_CURRENT_USER.json"), "w") as f:
        json.dump(hive, f)


def setting(db, key):
    return sqlite(db, f"SELECT value FROM settings WHERE key = '{key}'")


def spoken_by(home, env, tag):
    """Whether the running program answers the pipe in the language of `tag`."""
    missing = home.path("tmp", "no such folder")
    reply = home.run("--send", "go", missing, env=env)
    text = (reply.stdout + reply.stderr).strip()
    want = apptest.catalog_text(tag, "There's no folder {0}")
    return want.split("{0}")[0].strip() in text and want.split("{0}")[-1].strip() in text


class StartLanguage(AppTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        uitest.need("sqlite3")
        self.db = self.home.path("data", "orv.db")
        self.config = self.home.path("config")

    def run_once(self, tag, forced=None, root=None):
        env = self.home.env(ORVANEL_DB=self.db, XDG_CONFIG_HOME=self.config, ORVANEL_LANG=forced, LANG="C.UTF-8",
                            ORVANEL_REGISTRY=root)
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        proc = self.home.start_ready(env=env)
        try:
            self.assertTrue(spoken_by(self.home, env, tag), f"the run doesn't speak {tag}")
        finally:
            self.home.stop(proc)

    def test_the_installers_language_is_taken_over_once(self):
        write_install_language(self.config, "de")
        # The first start after installing in German, with nothing stored.
        self.run_once("de")
        self.assertEqual(setting(self.db, "ui.language.installer"), '"de"')
        self.assertEqual(setting(self.db, "ui.language"), "2")
        # The user chooses English: the same installer value doesn't overrule it.
        sqlite(self.db, "UPDATE settings SET value = '1' WHERE key = 'ui.language'")
        self.run_once("en")
        self.assertEqual(setting(self.db, "ui.language"), "1")
        # ORVANEL_LANG speaks for one run and stores nothing; a tag it doesn't know is ignored.
        self.run_once("ja", forced="ja")
        self.run_once("en", forced="xx")
        self.assertEqual(setting(self.db, "ui.language"), "1")
        self.assertEqual(setting(self.db, "ui.language.installer"), '"de"')
        # Installed again in French: taken over once more.
        write_install_language(self.config, "fr")
        self.run_once("fr")
        self.assertEqual(setting(self.db, "ui.language"), "3")
        self.assertEqual(setting(self.db, "ui.language.installer"), '"fr"')
        # A value that names no language is remembered and chooses nothing.
        write_install_language(self.config, "Klingon")
        self.run_once("fr")
        self.assertEqual(setting(self.db, "ui.language"), "3")
        self.assertEqual(setting(self.db, "ui.language.installer"), '"Klingon"')
        # Under another registry root the value there counts, its keys matched without regard to case.
        write_install_language(self.config, "es", root=("software", "Tests"))
        self.run_once("es", root="Software\\tests")
        self.assertEqual(setting(self.db, "ui.language"), "4")
        self.assertEqual(setting(self.db, "ui.language.installer"), '"es"')
        # A value longer than 31 characters is not read at all.
        write_install_language(self.config, "de" + "x" * 30)
        self.run_once("es")
        self.assertEqual(setting(self.db, "ui.language.installer"), '"es"')


def open_files(pid):
    """What the process has open beyond the standard three: descriptor -> target."""
    out = {}
    folder = f"/proc/{pid}/fd"
    for name in os.listdir(folder):
        if int(name) <= 2:
            continue
        try:
            out[int(name)] = os.readlink(os.path.join(folder, name))
        except OSError:
            pass
    return out


def waiting_for(pid):
    """The process started with "--wait-for <pid>", as (its pid, its arguments), or None."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                args = f.read().split(b"\0")[:-1]
        except OSError:
            continue
        words = [a.decode(errors="replace") for a in args]
        if "--wait-for" in words and words.index("--wait-for") + 1 < len(words) \
                and words[words.index("--wait-for") + 1] == str(pid):
            return int(entry), words
    return None


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ")[-1].split()[0] != "Z"
    except OSError:
        return False


class LanguageRestart(AccessTest):
    tools = ("sqlite3", "import", "convert", "xclip")
    screen_size = "1400x900"

    def setUp(self):
        super().setUp()
        root = self.home.path("home")
        self.work, self.other, self.slow = (os.path.join(root, n) for n in ("work", "other", "slow"))
        for folder in (self.work, self.other, self.slow):
            os.makedirs(folder)
        with open(os.path.join(self.work, "a.txt"), "w") as f:
            f.write("a")
        with open(os.path.join(self.work, "big.bin"), "wb") as f:
            f.truncate(1 << 20)
        # The copy out of work takes 8 s; reading the folder slow takes 7 s, so a run that
        # ends while it is read waits for the read a while before it's gone.
        delays = f"copy_file 8000 {windows_form(self.work)}\nlist 7000 {windows_form(self.slow)}"
        self.env.update(ORVANEL_LANG="en", ORVANEL_FAULT_DELAY=delays, LANG="C.UTF-8")
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            self.env.pop(name, None)
        self.errors = self.home.path("tmp", "errors.txt")
        self.home.error_files.append(self.errors)

    def start_program(self):
        with open(self.errors, "a") as err:
            self.proc = subprocess.Popen([apptest.PROGRAM, self.work], env=self.env, stdout=err, stderr=err)
        self.home.procs.append(self.proc)
        until(lambda: self.proc.poll() is not None or self.home.answers(self.env), 90, "the program answering")
        self.assertIsNone(self.proc.poll())
        return self.proc.pid

    def app_of(self, pid):
        def look():
            return uitest.application_on_the_bus(self.pyatspi, "orvanel", pid)
        self.app = until(look, 90, "the program on the accessibility bus")
        return self.app

    def shown(self, predicate):
        return uitest.find_accessible(self.app, lambda n: n.getState().contains(self.pyatspi.STATE_SHOWING)
                                      and predicate(n))

    def shown_named(self, name, role=None):
        return self.shown(lambda n: n.name == name and (role is None or n.getRole() == role))

    def menu_rows(self):
        a = self.pyatspi
        menu = self.shown(lambda n: n.getRole() == a.ROLE_POPUP_MENU and n.name == "Menu")
        if menu is None:
            return None
        rows = [menu.getChildAtIndex(j) for j in range(menu.childCount)]
        return [r for r in rows if r is not None and r.getRole() == a.ROLE_MENU_ITEM] or None

    def press(self, node):
        e = self.extents(node)
        self.x.xdotool("mousemove", "--sync", str(e.x + e.width // 2), str(e.y + e.height // 2))
        self.x.xdotool("click", "1")

    def language_menu(self):
        """Tools › Language, open; its rows."""
        a = self.pyatspi
        for attempt in range(3):
            bar = until(lambda: self.shown(lambda n: n.getRole() == a.ROLE_MENU_BAR and n.name == "Menu bar"), 30,
                        "the menu bar")
            self.press(uitest.find_accessible(bar, lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == "Tools"))
            try:
                rows = until(lambda: self.menu_rows(), 10, "the Tools menu")
                language = next(r for r in rows if r.name == "Language")
                self.press(language)
                return until(lambda: (lambda rows: rows if rows and rows[0].name.startswith("The system's language")
                                      else None)(self.menu_rows()), 10, "the Language menu")
            except (AssertionError, StopIteration):
                self.key("Escape")
                self.key("Escape")
                if attempt == 2:
                    raise

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", k)

    def choose_language(self, name):
        rows = self.language_menu()
        self.press(next(r for r in rows if r.name == name))
        until(lambda: self.menu_rows() is None, 10, "the menu closed")

    def notice_of(self, title):
        return until(lambda: self.shown(lambda n: (n.name or "").startswith(title)), 20, f"the notice {title!r}")

    def ink_profiles(self, node):
        """How many different columns of ink the node's text area has on the screen."""
        e = self.extents(node)
        shot = self.home.path("tmp", "screen.png")
        subprocess.run(["import", "-display", self.x.display, "-window", "root", shot], check=True)
        raw = subprocess.run(["convert", shot, "-crop", f"{e.width}x{e.height}+{e.x}+{e.y}", "-colorspace", "Gray",
                              "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
        rows = [raw[i * e.width:(i + 1) * e.width] for i in range(e.height)]
        background = max(set(raw), key=raw.count)
        columns = set()
        for x in range(e.width):
            column = tuple(abs(rows[y][x] - background) > 60 for y in range(e.height))
            if any(column):
                columns.add(column)
        return len(columns), shot

    def test_choosing_deutsch_offers_the_restart_and_it_comes_back_in_german(self):
        old = self.start_program()
        self.app_of(old)
        until(lambda: self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_LIST_ITEM and n.name == "a.txt"), 60,
              "the folder listed")
        # big.bin on the clipboard, for the copy below.
        for words in (("select", "big.bin"), ("run", "copy")):
            done = self.home.run("--send", *words, env=self.env)
            self.assertEqual(done.returncode, 0, done.stderr)
        until(lambda: "big.bin" in subprocess.run(
            ["xclip", "-o", "-selection", "clipboard", "-t", "x-special/gnome-copied-files"], capture_output=True,
            text=True, env=self.display_env()).stdout, 20, "big.bin copied")
        self.assertEqual(self.home.run("--send", "new-tab", self.other, env=self.env).returncode, 0)
        until(lambda: len(self.tab_names()) == 2, 30, "two tabs")
        until(lambda: self.home.run("--send", "path", env=self.env).stdout.strip().endswith("other"), 30,
              "the new tab on other")

        # The Language menu: the first row names the desktop's language (English here), the
        # Japanese and Chinese rows show their letters.
        rows = self.language_menu()
        self.assertEqual([r.name for r in rows], ["The system's language (English)", "English", "Deutsch", "Français",
                                                  "Español", "Português (Brasil)", "日本語", "简体中文"])
        for name in ("日本語", "简体中文"):
            row = next(r for r in rows if r.name == name)
            profiles, shot = self.ink_profiles(row)
            self.assertGreater(profiles, 12, f"the row {name!r} shows boxes, not letters ({shot})")
        if os.environ.get("ORV_KEEP_PICTURES"):
            subprocess.run(["cp", shot, os.path.join(os.environ["ORV_KEEP_PICTURES"], "language-menu.png")])
        # The language in use shows nothing.
        self.press(next(r for r in rows if r.name == "English"))
        until(lambda: self.menu_rows() is None, 10, "the menu closed")
        german_title = apptest.catalog_text("de", "Orvanel will be in {0} after a restart").replace("{0}", "Deutsch")
        self.assertIsNone(self.shown(lambda n: (n.name or "").startswith(german_title)))

        # Deutsch: the notice from the German catalog, while the menus stay English.
        self.choose_language("Deutsch")
        self.notice_of(german_title)
        self.assertNotEqual(german_title, "Orvanel will be in Deutsch after a restart")
        self.assertIsNotNone(self.shown_named(apptest.catalog_text("de", "Your windows and tabs come back as they are.")))
        restart = apptest.catalog_text("de", "Restart now")
        self.assertNotEqual(restart, "Restart now")
        button = until(lambda: self.shown_named(restart, self.pyatspi.ROLE_PUSH_BUTTON), 10, "the restart button")
        self.assertIsNotNone(self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_MENU_ITEM and n.name == "Tools"))
        self.assertEqual(setting(self.db, "ui.language"), "2")
        if os.environ.get("ORV_KEEP_PICTURES"):
            subprocess.run(["import", "-display", self.x.display, "-window", "root",
                            os.path.join(os.environ["ORV_KEEP_PICTURES"], "german-notice.png")])

        # A copy running: "Restart now" refuses and nothing restarts.
        done = self.home.run("--send", "run", "paste", env=self.env)
        self.assertEqual(done.returncode, 0, done.stderr)
        until(lambda: sqlite(self.db, "SELECT count(*) FROM jobs WHERE state NOT IN ('done', 'failed', 'aborted')")
              == "1", 30, f"the copy running ({sqlite(self.db, 'SELECT kind, state FROM jobs')})")
        self.press(button)
        self.notice_of("Orvanel is still copying")
        self.assertIsNone(waiting_for(old))
        self.assertIsNone(self.proc.poll())
        until(lambda: os.path.exists(os.path.join(self.other, "big.bin"))
              and sqlite(self.db, "SELECT count(*) FROM jobs WHERE state IN ('queued', 'running')") == "0",
              60, "the copy done")
        self.assertIsNone(waiting_for(old))

        # Once nothing is copied, the restart: English, then Deutsch again to see the notice.
        self.choose_language("English")
        self.choose_language("Deutsch")
        self.notice_of(german_title)
        button = until(lambda: self.shown_named(restart, self.pyatspi.ROLE_PUSH_BUTTON), 10, "the restart button")
        # A tab on the slow folder keeps the old run a while at its end.
        self.assertEqual(self.home.run("--send", "new-tab", self.slow, env=self.env).returncode, 0)
        until(lambda: len(self.tab_names()) == 3, 30, "three tabs")
        tabs = self.tab_names()
        held = set(open_files(old).values())
        self.assertTrue(any(t.endswith("orv.db") for t in held), held)
        self.press(button)
        started = until(lambda: waiting_for(old), 30, "the new process")
        new, args = started
        new_files = open_files(new)
        still_there = alive(old)
        self.assertNotEqual(new, old)
        self.assertEqual(args[1:], ["--wait-for", str(old), "--restarted"])
        with open(f"/proc/{new}/environ", "rb") as f:
            environ = f.read().split(b"\0")
        self.assertFalse(any(e.startswith(b"ORVANEL_LANG=") for e in environ))
        self.assertTrue(any(e.startswith(b"ORVANEL_DB=") for e in environ))
        # Read while the old run was still there: nothing it held is open in the new one.
        self.assertTrue(still_there, "the old run ended before the new one was looked at")
        self.assertEqual(set(new_files.values()) & held, set(), new_files)

        self.proc.wait(60)
        until(lambda: self.home.answers(self.env), 90, "the new run answering")
        try:
            self.assertTrue(spoken_by(self.home, self.env, "de"))
            self.app_of(new)
            until(lambda: self.tab_names() == tabs, 60, f"the tabs {tabs}")
            # Its Preferences read German.
            self.assertEqual(self.home.run("--send", "run", "prefs", env=self.env).returncode, 0)
            until(lambda: self.shown_named(apptest.catalog_text("de", "Preferences")), 30, "Einstellungen")
            if os.environ.get("ORV_KEEP_PICTURES"):
                subprocess.run(["import", "-display", self.x.display, "-window", "root",
                                os.path.join(os.environ["ORV_KEEP_PICTURES"], "restarted-in-german.png")])
            self.assertEqual(setting(self.db, "ui.language"), "2")
        finally:
            if alive(new):
                os.kill(new, signal.SIGTERM)
                until(lambda: not alive(new), 60, "the new run ended")


if __name__ == "__main__":
    main_on_a_private_bus()
