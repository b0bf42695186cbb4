"""The administrator banner, the tip of the day and the program menu of the
real program under a private X server, read through AT-SPI on a private
D-Bus session, pixels probed with ImageMagick.

An elevated run is what sudo leaves: the program runs as root with SUDO_UID
naming the user who asked (here the unprivileged test account). With setpriv
(which starts the copy as that user for "Back to normal now") made unusable
inside a mount namespace of the test's own, the copy can't start and the
windows stay."""
import datetime
import json
import os
import shlex
import signal
import subprocess
import time

from apptest import PROGRAM, AccessTest, in_private_mounts, main_on_a_private_bus, need, sqlite, uitest, until
from servers import test_account
from uitest import pixel

TEXT = "Orvanel is running as administrator: what it does, it does with full rights."


# The users' runtime folders, a tmpfs of the program's own mounts: a system
# without a login manager (a container) has no /run/user, which is made first.
OWN_RUN_USER = "mkdir -p /run/user; mount -t tmpfs -o mode=755 none /run/user; "


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))


def near(colour, want, slack=24):
    return all(abs(a - b) <= slack for a, b in zip(rgb(colour), rgb(want)))


class WindowParts(AccessTest):
    tools = ("import", "convert", "sqlite3")

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)

    def frames(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def shown(self, predicate, within=None):
        """Every showing node that fits (inside the box `within` when given)."""
        a = self.pyatspi
        found = []

        def visit(n, depth=0):
            if n is None or depth > 40:
                return
            if predicate(n) and n.getState().contains(a.STATE_SHOWING) and (within is None or self.inside(n, within)):
                found.append(n)
            for i in range(n.childCount):
                visit(n.getChildAtIndex(i), depth + 1)
        for f in self.frames():
            visit(f)
        return found

    def screen(self):
        png = self.home.path("screen.png")
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)
        return png

    def setting(self, key):
        return sqlite(self.db, f"select value from settings where key = '{key}'")

    def menu_title(self, name):
        a = self.pyatspi
        bar = self.shown(lambda n: n.getRole() == a.ROLE_MENU_BAR and n.name == "Menu bar")[0]
        return uitest.find_accessible(bar, lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == name)


class AdministratorBanner(WindowParts):

    def elevated_env(self, uid):
        return dict(self.env, SUDO_UID=str(uid), SUDO_GID=str(uid), SUDO_USER="orvtest", SUDO_COMMAND=PROGRAM)

    def banners(self):
        return self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_PANEL and n.name == "Running as administrator")

    def banner_parts(self, banner):
        a = self.pyatspi
        text = uitest.find_accessible(banner, lambda n: n.getRole() == a.ROLE_LABEL)
        button = uitest.find_accessible(banner, lambda n: n.getRole() == a.ROLE_PUSH_BUTTON)
        return text, button

    def probe(self, banner, fill, ink):
        """The banner painted in `fill` with some pixels of `ink` in its text."""
        text, _ = self.banner_parts(banner)
        box, t = self.extents(banner), self.extents(text)

        def painted():
            png = self.screen()
            ground = pixel(png, box.x + 4, box.y + box.height // 2)
            if not near(ground, fill):
                return None
            inks = [pixel(png, x, t.y + t.height // 2 + dy) for x in range(t.x, t.x + 200, 2) for dy in (-3, 0, 3)]
            return ground if any(near(c, ink, 40) for c in inks) else None
        until(painted, 30, f"the banner in {fill} with {ink} text")

    def test_an_elevated_run_shows_the_banner_in_every_window(self):
        account = test_account()
        if account is None:
            self.skipTest("an elevated run needs root and the test account")
        _, _, uid, _ = account
        env = self.elevated_env(uid)
        proc = self.home.start_ready("--admin-for", "0", self.folder, env=env)
        self.find_app()
        window = self.focus_main_window()
        self.x.xdotool("windowsize", "--sync", window, "1200", "800")
        banner = until(lambda: (self.banners() or [None])[0], 30, "the administrator banner")
        text, button = self.banner_parts(banner)
        self.assertEqual(text.name, TEXT)
        self.assertEqual(button.name, "Back to normal now")
        self.assertEqual(self.extents(banner).height, 36)
        # Right under the menu bar, across the window.
        bar = self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_MENU_BAR and n.name == "Menu bar")[0]
        self.assertEqual(self.extents(banner).y, self.extents(bar).y + self.extents(bar).height)
        self.probe(banner, "C42B1C", "FFFFFF")

        # At 720 px the text is cut and the button keeps its width.
        width = self.extents(button).width
        self.x.xdotool("windowsize", "--sync", window, "720", "600")
        until(lambda: self.extents(banner).width <= 720, 20, "the banner 720 px wide")
        self.assertEqual(self.extents(button).width, width)
        until(lambda: self.extents(text).x + self.extents(text).width <= self.extents(button).x, 20,
              "the text ending before the button")

        # "Run as administrator" is dimmed while elevated.
        self.click(self.menu_title("Tools"))
        row = self.menu_row("Run as administrator")
        self.assertTrue(row.description, "the row is not dimmed")  # a dimmed row says why in its description
        self.x.xdotool("key", "Escape")

        # A window opened later shows it too; the dark theme draws it in #FF99A4 with black text.
        self.assertEqual(self.home.run("--send", "new-window", self.folder, env=env).returncode, 0)
        until(lambda: len(self.banners()) == 2, 30, "a banner in each window")
        self.assertEqual(self.send("run", "theme").returncode, 0)
        until(lambda: self.setting("theme.mode") not in ("", "0", "1"), 20, "the dark theme stored")
        self.probe(self.banners()[-1], "FF99A4", "000000")

        self.home.stop(proc)

    def user_copies(self, uid):
        """The ids of the full program's processes that run as `uid`."""
        # Compared by the file itself, not by its name: a copy in a mount namespace of its own
        # names its program by a path that needn't be reachable from here (under a chroot).
        program = os.stat(os.path.join(os.path.dirname(os.path.realpath(self.home.program)), "orvanel-ui"))
        found = []
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            try:
                with open(f"/proc/{name}/status") as f:
                    ids = [line.split()[1:] for line in f if line.startswith("Uid:")]
                exe = os.stat(f"/proc/{name}/exe")
            except OSError:
                continue
            if ids and set(ids[0]) == {str(uid)} and (exe.st_dev, exe.st_ino) == (program.st_dev, program.st_ino):
                found.append(int(name))
        return found

    def end_user_processes(self, pids):
        """Ends the processes this test made run as the test user."""
        for pid in pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def user_session(self, uid, gid, name):
        """A command that runs the program where the test user has a home and a
        runtime folder with a session bus of its own: in a mount namespace of
        this test, with a password file naming that home (the account's own is
        "/") and the runtime folder, made in this test's folders, in place at
        /run/user/<uid>. Gives the command and the home."""
        need("setpriv", "dbus-daemon")
        user_home, runtime = self.home.path("user"), self.home.path("user-runtime")
        for folder in (user_home, runtime):
            os.makedirs(folder)
            os.chown(folder, uid, gid)
        os.chmod(runtime, 0o700)
        passwd = self.home.path("passwd")
        with open("/etc/passwd") as f, open(passwd, "w") as out:
            for line in f:
                fields = line.rstrip("\n").split(":")
                if fields[0] == name and len(fields) > 5:
                    fields[5] = user_home
                out.write(":".join(fields) + "\n")
        bus = subprocess.Popen(["setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups", "--",
                                "dbus-daemon", "--session", "--nofork", f"--address=unix:path={runtime}/bus"],
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (bus.terminate(), bus.wait(30)))
        until(lambda: os.path.exists(os.path.join(runtime, "bus")), 30, "the test user's session bus")
        wrap = in_private_mounts(
            f"mount --bind {shlex.quote(passwd)} /etc/passwd; {OWN_RUN_USER}"
            f"mkdir /run/user/{uid}; mount --bind {shlex.quote(runtime)} /run/user/{uid}; exec \"$@\"")
        return wrap, user_home

    def back_to_normal(self, uid):
        """An elevated run on two displays (so that the tabs its copy opens can't be a fresh start's) and its
        "Back to normal now" clicked: the run, and the copies of the program running as the user."""
        second = os.path.join(self.folder, "second-pane")
        os.makedirs(second)
        # The copy runs as the user: the program where that user reaches it.
        self.home.reachable_by_others()
        proc = self.home.start_ready("--admin-for", "0", self.folder, "--second", second, env=self.elevated_env(uid))
        self.find_app()
        self.focus_main_window()
        banner = until(lambda: (self.banners() or [None])[0], 30, "the administrator banner")
        _, button = self.banner_parts(banner)
        self.click(button)
        copies = until(lambda: self.user_copies(uid), 60, "a copy running as the test user")
        self.addCleanup(self.end_user_processes, copies)
        return proc, copies

    def saved_tabs(self, db):
        """The folders of the tabs of each display in the last session the database holds, once it holds one."""
        def tab_folders():
            text = os.path.exists(db) and sqlite(db, "SELECT snapshot FROM layouts WHERE kind = 'last_session'")
            if not text:
                return None
            panes = json.loads(text).get("panes", [])
            return [[t["path"].replace("\\", "/").rsplit("/", 1)[-1] for t in p.get("tabs", [])] for p in panes]
        return until(tab_folders, 60, "the copy's session saved")

    def test_back_to_normal_starts_a_copy_as_the_user(self):
        account = test_account()
        if account is None:
            self.skipTest("an elevated run needs root and the test account")
        name, _, uid, gid = account
        self.home.wrap, user_home = self.user_session(uid, gid, name)
        proc, copies = self.back_to_normal(uid)
        copy = copies[0]
        self.assertNotEqual(copy, proc.pid)
        # The elevated run ends once the copy is up.
        self.assertEqual(proc.wait(60), 0)
        self.assertEqual(self.user_copies(uid), [copy])
        with open(f"/proc/{copy}/environ") as f:
            env = dict(e.split("=", 1) for e in f.read().split("\0") if "=" in e)
        self.assertEqual(env.get("HOME"), user_home)
        self.assertEqual(env.get("USER"), name)
        self.assertEqual(env.get("XDG_RUNTIME_DIR"), f"/run/user/{uid}")
        self.assertEqual(env.get("DBUS_SESSION_BUS_ADDRESS"), f"unix:path=/run/user/{uid}/bus")
        self.assertEqual(env.get("DISPLAY"), self.x.display)
        self.assertNotIn("SUDO_UID", env)
        # Its window shows, and it works on the user's own database.
        until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(copy), "--name", "Orvanel"],
                                     env=self.display_env(), capture_output=True).returncode == 0, 60,
              "the copy's window")
        db = os.path.join(user_home, ".local", "share", "Orvanel", "orvanel.db")
        self.assertEqual(os.stat(db).st_uid, uid)
        # On the elevated run's tabs: its session, saved by the copy's first listing into the user's database.
        self.assertEqual(self.saved_tabs(db), [["work"], ["second-pane"]])
        # Taken, the file is gone.
        self.assertFalse(os.path.exists(self.home.path("user-runtime", "orvanel-msg", "orvanel-session-as-user.txt")))

    def test_the_hand_off_never_goes_through_the_users_links(self):
        account = test_account()
        if account is None:
            self.skipTest("an elevated run needs root and the test account")
        name, _, uid, gid = account
        self.home.wrap, user_home = self.user_session(uid, gid, name)
        # The runtime folder's hand-off folder unusable, the cache a link to a folder of root's.
        taken = self.home.path("user-runtime", "orvanel-msg")
        with open(taken, "w") as f:
            f.write("not a folder")
        os.chown(taken, uid, gid)
        roots = self.home.path("roots")
        os.makedirs(roots)
        os.symlink(roots, os.path.join(user_home, ".cache"))
        os.lchown(os.path.join(user_home, ".cache"), uid, gid)
        share = os.path.join(user_home, ".local", "share")
        os.makedirs(share, mode=0o700)
        for folder in (os.path.dirname(share), share):
            os.chown(folder, uid, gid)
        proc, _ = self.back_to_normal(uid)
        self.assertEqual(proc.wait(60), 0)
        # Nothing was made in root's folder, and the tabs went through the user's own data folder.
        self.assertEqual(os.listdir(roots), [])
        self.assertEqual(os.stat(roots).st_uid, 0)
        self.assertEqual(os.stat(os.path.join(share, "orvanel-msg")).st_uid, uid)
        self.assertEqual(self.saved_tabs(os.path.join(share, "Orvanel", "orvanel.db")), [["work"], ["second-pane"]])

    def test_a_copy_that_cant_start_leaves_the_windows(self):
        account = test_account()
        if account is None:
            self.skipTest("an elevated run needs root and the test account")
        _, _, uid, gid = account
        need("mount")
        stand_in = self.home.path("setpriv")
        with open(stand_in, "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(stand_in, 0o755)
        # The user's runtime folder, where the tabs are left for the copy, in the program's own mounts.
        runtime = f"{OWN_RUN_USER}mkdir -m 700 /run/user/{uid}; chown {uid}:{gid} /run/user/{uid}; "
        cases = [
            # setpriv, which starts the copy as the user, can't run in this program's mount namespace.
            ("setpriv can't run", in_private_mounts(runtime + 'mount --bind /dev/null /usr/bin/setpriv; exec "$@"'), ""),
            # It runs, but can't start the program as the user.
            ("setpriv fails",
             in_private_mounts(runtime + f'mount --bind {shlex.quote(stand_in)} /usr/bin/setpriv; exec "$@"'),
             "It ended at once with exit status 1."),
            # The program runs as the user and can't start: the account's home "/" holds no folder of theirs.
            ("the copy fails at its start", in_private_mounts(runtime + 'exec "$@"'), "It ended at once with exit status 1."),
        ]
        # The copy runs as the user: the program where that user reaches it, so that it fails only as each case has it.
        self.home.reachable_by_others()
        for what, wrap, reason in cases:
            with self.subTest(what):
                self.home.wrap = wrap
                proc = self.home.start_ready("--admin-for", "15", self.folder, env=self.elevated_env(uid))
                self.find_app()
                self.focus_main_window()
                banner = until(lambda: (self.banners() or [None])[0], 30, "the administrator banner")
                text, button = self.banner_parts(banner)
                self.assertEqual(text.name, "Orvanel is running as administrator for 15 minutes more: "
                                            "what it does, it does with full rights.")
                self.click(button)
                self.node(self.pyatspi.ROLE_LABEL, "Couldn't start Orvanel again as yourself", timeout=60)
                if reason:
                    self.node(self.pyatspi.ROLE_LABEL, reason, timeout=10)
                time.sleep(0.5)
                self.assertIsNone(proc.poll())
                self.assertTrue(self.banners())
                # No time is left to count: the banner says so, and so does a window opened now.
                until(lambda: text.name == TEXT, 20, "the banner without a time")
                self.assertEqual(self.send("new-window", self.folder).returncode, 0)
                until(lambda: len(self.banners()) == 2, 30, "a banner in each window")
                self.assertEqual([self.banner_parts(b)[0].name for b in self.banners()], [TEXT, TEXT])
                self.assertEqual(self.user_copies(uid), [])
                # The tabs left for the copy are taken back.
                left = f"/proc/{proc.pid}/root/run/user/{uid}/orvanel-msg/orvanel-session-as-user.txt"
                self.assertTrue(os.path.isdir(os.path.dirname(left)))
                self.assertFalse(os.path.lexists(left))
                self.home.stop(proc)


class TipAndProgramMenu(WindowParts):

    def start_with_tips(self):
        env = dict(self.env)
        env.pop("ORVANEL_SKIP_TIPS", None)
        proc = self.home.start_ready(self.folder, env=env)
        self.find_app()
        self.focus_main_window()
        return proc

    def tip_notices(self):
        return self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_NOTIFICATION and n.name.startswith("Tip of the day. "))

    def test_the_tip_of_the_day_shows_once_a_day_and_closes(self):
        today = datetime.date.today().isoformat()
        # The first start of all only marks the day.
        proc = self.start_with_tips()
        until(lambda: today in self.setting("tips.last_day"), 30, "today stored")
        self.assertFalse(self.tip_notices())
        self.home.stop(proc)

        # The next day's start shows a tip with "Don't show tips"; it stays until closed.
        stored = self.setting("tips.last_day")
        yesterday = (datetime.date.today() - datetime.timedelta(days=1)).isoformat()
        sqlite(self.db, "update settings set value = '{}' where key = 'tips.last_day'".format(
            stored.replace(today, yesterday).replace("'", "''")))
        proc = self.start_with_tips()
        tip = until(lambda: (self.tip_notices() or [None])[0], 30, "the tip of the day")
        a = self.pyatspi
        self.assertIsNotNone(uitest.find_accessible(tip, lambda n: n.getRole() == a.ROLE_PUSH_BUTTON
                                                    and n.name == "Don't show tips"))
        self.assertIsNotNone(uitest.find_accessible(tip, lambda n: n.getRole() == a.ROLE_LABEL
                                                    and n.name == "Tip of the day"))
        until(lambda: today in self.setting("tips.last_day"), 30, "today stored again")
        time.sleep(6)
        self.assertTrue(self.tip_notices(), "the tip went by itself")
        dismiss = uitest.find_accessible(tip, lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Dismiss")
        self.click(dismiss)
        until(lambda: not self.tip_notices(), 20, "the tip closed")
        self.home.stop(proc)

        # Another start the same day shows none; Help › Tip of the day shows one anyway.
        proc = self.start_with_tips()
        self.named("Orvanel", timeout=30)
        time.sleep(2)
        self.assertFalse(self.tip_notices())
        self.click(self.menu_title("Help"))
        self.click(self.menu_row("Tip of the day"))
        until(lambda: self.tip_notices(), 30, "the tip asked for")
        self.home.stop(proc)

    def test_the_program_menu_offers_new_settings_and_about(self):
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.assertEqual(self.send("run", "app.menu").returncode, 0)
        a = self.pyatspi
        menu = self.matching(lambda n: n.getRole() == a.ROLE_POPUP_MENU and n.name == "Menu"
                             and n.getState().contains(a.STATE_SHOWING), "the program menu", 30)
        rows = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
        labels = [(r.getRole(), r.name) for r in rows if r is not None]
        buttons = [name for role, name in labels if role == a.ROLE_MENU_ITEM]
        # "Preferences" opens Preferences.
        self.assertEqual(buttons, ["New", "Preferences", "About Orvanel"])
        # The separator (a nameless line) between New and Preferences.
        self.assertEqual([role for role, _ in labels], [a.ROLE_MENU_ITEM, a.ROLE_SEPARATOR, a.ROLE_MENU_ITEM,
                                                        a.ROLE_MENU_ITEM])
        self.assertEqual(labels[1][1], "")
        self.click(self.menu_row("Preferences"))
        self.node(a.ROLE_DIALOG, "Preferences", timeout=30)


if __name__ == "__main__":
    main_on_a_private_bus()
