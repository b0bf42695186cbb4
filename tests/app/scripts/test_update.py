"""Updates in the real program under a private X server, read through AT-SPI
on a private D-Bus session: the test host (the program's own main, trusting
this test's minisign key and certificate and reporting the version a file
holds) against an https server on 127.0.0.1 whose announcement is signed here
with an Ed25519 key made by openssl. A copy of the host in a folder of its own
is the portable copy; its package is the host's own file, and the test raises
the version the file holds before the restart, so the new run can be told
from the old one. Checked: the download's progress line and "Stop", the ready
notice, "Restart now" refused while a copy runs, the swap into a new process
that opens the same tabs and says once that the update took; and a German
run's update panel and about box."""
import base64
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys

import apptest
from apptest import PROGRAM, AccessTest, main_on_a_private_bus, sqlite, uitest, until


# The tests' host of the program, built beside it.
HOST = os.path.normpath(os.path.join(os.path.dirname(PROGRAM or "."), "..", "..", "tests", "app",
                                     "orv_update_test_host"))
SERVER = os.path.join(apptest.SOURCE, "tests", "app", "data", "update_server.py")
OLD, NEW = "5.0.0", "5.0.1"


def windows_form(host_path):
    return "C:" + host_path.replace("/", "\\")


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(") ")[-1].split()[0] != "Z"
    except OSError:
        return False


def waiting_for(pid):
    """The process started with "--wait-for <pid>", as (its pid, its arguments), or None."""
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                words = [a.decode(errors="replace") for a in f.read().split(b"\0")[:-1]]
        except OSError:
            continue
        if "--wait-for" in words[:-1] and words[words.index("--wait-for") + 1] == str(pid):
            return int(entry), words
    return None


def openssl(*args, data=None):
    return subprocess.run(["openssl", *args], input=data, capture_output=True, check=True).stdout


class UpdateSite:
    """The announcement's server: a self-signed certificate for 127.0.0.1, a
    minisign key pair (Ed25519 by openssl, BLAKE2b-512 pre-hashed as minisign
    signs), and the files it serves in `folder`."""

    def __init__(self, work):
        self.folder = os.path.join(work, "site")
        os.makedirs(self.folder)
        self.cert, key = os.path.join(work, "cert.pem"), os.path.join(work, "key.pem")
        openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", self.cert)
        self.secret = os.path.join(work, "minisign.pem")
        openssl("genpkey", "-algorithm", "ED25519", "-out", self.secret)
        raw = openssl("pkey", "-in", self.secret, "-pubout", "-outform", "DER")[-32:]
        self.key_id = os.urandom(8)
        self.public = base64.b64encode(b"Ed" + self.key_id + raw).decode()
        self.server = subprocess.Popen([sys.executable, SERVER, self.cert, key, self.folder], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True)
        self.base = f"https://127.0.0.1:{int(self.server.stdout.readline())}"
        self.address = self.base + "/stable.json"

    def ed25519(self, message):
        path = os.path.join(self.folder, "..", "message.bin")
        with open(path, "wb") as f:
            f.write(message)
        return openssl("pkeyutl", "-sign", "-rawin", "-inkey", self.secret, "-in", path)

    def signature(self, data):
        signed = self.ed25519(hashlib.blake2b(data, digest_size=64).digest())
        trusted = "timestamp:1700000000\tfile:stable.json\thashed"
        whole = self.ed25519(signed + trusted.encode())
        return (f"untrusted comment: signature from the test's key\n"
                f"{base64.b64encode(b'ED' + self.key_id + signed).decode()}\n"
                f"trusted comment: {trusted}\n{base64.b64encode(whole).decode()}\n").encode()

    def publish(self, body, signature=None):
        """Serves `body` as the announcement, signed unless `signature` is given (b"": none)."""
        with open(os.path.join(self.folder, "stable.json"), "wb") as f:
            f.write(body)
        sig = os.path.join(self.folder, "stable.json.minisig")
        signature = self.signature(body) if signature is None else signature
        if signature:
            with open(sig, "wb") as f:
                f.write(signature)
        elif os.path.exists(sig):
            os.remove(sig)

    def announce(self, version, package=None, path="pkg", page="https://orvanel.example/new"):
        """Announces `version`, whose portable package is the file `package`, served at /pkg ("slow/pkg": slowly)."""
        release = {"version": version, "page": page, "notes": "Folders open faster."}
        if package:
            served = os.path.join(self.folder, "pkg")
            if os.path.lexists(served):
                os.remove(served)
            os.symlink(package, served)
            with open(package, "rb") as f:
                data = f.read()
            release["portable"] = {"url": f"{self.base}/{path}", "size": len(data),
                                   "sha256": hashlib.sha256(data).hexdigest()}
        self.publish(json.dumps(release).encode())

    def requests(self):
        try:
            with open(os.path.join(self.folder, "requests.log")) as f:
                return f.read().split()
        except FileNotFoundError:
            return []

    def close(self):
        self.server.stdin.close()
        self.server.wait(30)


def markup_text(tag, context, source):
    """The translation of a markup text (qsTr in `context`) in src/ui/i18n; the text itself where there is none."""
    import xml.etree.ElementTree as ET
    root = ET.parse(os.path.join(apptest.SOURCE, "src", "ui", "i18n", f"orvanel_ui_{tag}.ts")).getroot()
    for ctx in root.iter("context"):
        if ctx.findtext("name") != context:
            continue
        for message in ctx.iter("message"):
            if message.findtext("source") == source:
                return message.findtext("translation") or source
    return source


class UpdateWindowTest(AccessTest):
    tools = ("sqlite3", "openssl", "xclip")

    def setUp(self):
        super().setUp()
        if not os.access(HOST, os.X_OK):
            uitest.skip_missing(f"the test host is not built: {HOST}")
        self.site = UpdateSite(self.home.path("tmp"))
        self.addCleanup(self.site.close)
        self.version_file = self.home.path("tmp", "version")
        self.report_version(OLD)
        self.env.update(ORVANEL_UPDATES=self.site.address, ORV_TEST_UPDATE_KEY=self.site.public,
                        ORV_TEST_UPDATE_CERT=self.site.cert, ORV_TEST_VERSION_FILE=self.version_file,
                        ORVANEL_LANG="en", LANG="C.UTF-8")
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            self.env.pop(name, None)
        self.errors = self.home.path("tmp", "errors.txt")
        self.home.error_files.append(self.errors)

    def report_version(self, version):
        with open(self.version_file, "w") as f:
            f.write(version + "\n")

    def start_program(self, program, *args):
        with open(self.errors, "a") as err:
            proc = subprocess.Popen([program, *args], env=self.env, stdout=err, stderr=err)
        self.home.procs.append(proc)
        until(lambda: proc.poll() is not None or self.home.answers(self.env), 90, "the program answering")
        self.assertIsNone(proc.poll(), f"the program ended: {self.errors}")
        self.app_of(proc.pid)
        return proc

    def app_of(self, pid):
        look = lambda: uitest.application_on_the_bus(self.pyatspi, "orvanel", pid)
        self.app = until(look, 90, f"the program {pid} on the accessibility bus")
        return self.app

    def shown(self, predicate):
        showing = self.pyatspi.STATE_SHOWING
        return uitest.find_accessible(self.app, lambda n: n.getState().contains(showing) and predicate(n))

    def shown_named(self, name, role=None):
        return self.shown(lambda n: n.name == name and (role is None or n.getRole() == role))

    def wait_named(self, name, role=None, timeout=60):
        return until(lambda: self.shown_named(name, role), timeout, f"{name!r} shown")

    def button(self, name, timeout=60):
        return self.wait_named(name, self.pyatspi.ROLE_PUSH_BUTTON, timeout)

    def press(self, node):
        e = self.extents(node)
        self.click_at(e.x + e.width // 2, e.y + e.height // 2)

    def run_command(self, name):
        done = self.send("run", name)
        self.assertEqual(done.returncode, 0, done.stderr)

    def notice_titled(self, title, timeout=60):
        """The notice bar whose title is `title` (its name is the title, ". ", the message)."""
        try:
            return until(lambda: self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_NOTIFICATION
                                            and (n.name or "").startswith(title + ". ")), timeout)
        except AssertionError:
            raise AssertionError(f"no notice {title!r} within {timeout}s; shown: {self.shown_texts()}") from None

    def shown_texts(self):
        """The names of what is on the screen, with their roles (for a failure's message)."""
        found = []
        uitest.find_accessible(self.app, lambda n: found.append(f"{n.getRoleName()}:{n.name}")
                               if n.name and n.getState().contains(self.pyatspi.STATE_SHOWING) else False)
        return found

    def notice_button(self, title, name):
        """The notice's own button of that name (the toolbar may have one of the same name)."""
        notice = self.notice_titled(title)
        role = self.pyatspi.ROLE_PUSH_BUTTON
        return until(lambda: uitest.find_accessible(notice, lambda n: n.getRole() == role and n.name == name), 30,
                     f"{name!r} in the notice {title!r}")


def progress_line(text):
    """(received, total, percent) of a progress line "{0} of {1} ({2}%).", or None."""
    m = re.fullmatch(r"(.+) of (.+) \((\d+)%\)\.", text or "")
    return (m.group(1), m.group(2), int(m.group(3))) if m else None


class UpdateAndRestart(UpdateWindowTest):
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
        # The copy out of work takes 8 s; reading the folder slow takes 7 s, so the old run
        # waits for that read a while at its end.
        self.env["ORVANEL_FAULT_DELAY"] = (f"copy_file 8000 {windows_form(self.work)}\n"
                                           f"list 7000 {windows_form(self.slow)}")
        # The portable copy: the host in a folder of its own, with a mode of its own.
        self.program = self.home.path("home", "portable", "orvanel-ui")
        os.makedirs(os.path.dirname(self.program))
        shutil.copyfile(HOST, self.program)
        os.chmod(self.program, 0o750)

    def files(self):
        """What lies beside the program: name -> inode."""
        folder = os.path.dirname(self.program)
        return {n: os.lstat(os.path.join(folder, n)).st_ino for n in sorted(os.listdir(folder))}

    def test_an_update_is_downloaded_installed_and_the_new_run_opens_the_same_tabs(self):
        old = self.start_program(self.program, self.work)
        until(lambda: self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_LIST_ITEM and n.name == "a.txt"), 60,
              "the folder listed")
        # big.bin on the clipboard, for the copy below.
        for words in (("select", "big.bin"), ("run", "copy")):
            done = self.send(*words)
            self.assertEqual(done.returncode, 0, done.stderr)
        until(lambda: "big.bin" in subprocess.run(
            ["xclip", "-o", "-selection", "clipboard", "-t", "x-special/gnome-copied-files"], capture_output=True,
            text=True, env=self.display_env()).stdout, 20, "big.bin copied")
        self.assertEqual(self.send("new-tab", self.other).returncode, 0)
        until(lambda: self.send("path").stdout.strip().endswith("other"), 30, "the new tab on other")
        until(lambda: len(self.tab_names()) == 2, 30, "two tabs")
        program_inode = os.stat(self.program).st_ino

        # The package served slowly: the progress line moves, then "Stop" ends the download.
        self.site.announce(NEW, HOST, path="slow/pkg")
        self.run_command("updates")
        self.wait_named(f"Orvanel {NEW} is out")
        self.press(self.button("Update now"))
        self.notice_titled(f"Downloading Orvanel {NEW}")
        lines = set()

        def moved():
            node = self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_LABEL and progress_line(n.name))
            if node is not None:
                lines.add(node.name)
            return len(lines) >= 2
        until(moved, 90, f"the progress line moving ({lines}; shown: {self.shown_texts()})")
        parts = [progress_line(t) for t in lines]
        self.assertEqual(len({total for _, total, _ in parts}), 1, lines)
        self.assertTrue(all(0 <= p <= 100 for _, _, p in parts), lines)
        self.press(self.notice_button(f"Downloading Orvanel {NEW}", "Stop"))
        self.notice_titled("The update was stopped")
        until(lambda: not any(n.endswith((".new", ".partial")) for n in self.files()), 30, "nothing downloaded kept")
        self.assertEqual(self.files(), {"orvanel-ui": program_inode})

        # Served at full speed: the ready notice with "Restart now".
        self.site.announce(NEW, HOST)
        self.run_command("updates")
        self.wait_named(f"Orvanel {NEW} is out")
        self.press(self.button("Update now"))
        self.notice_titled(f"Orvanel {NEW} is ready", timeout=300)
        new_file = self.program + ".new"
        self.assertEqual(subprocess.run(["cmp", HOST, new_file]).returncode, 0)
        new_inode = os.stat(new_file).st_ino
        asked = len(self.site.requests())

        # A copy running (into the tab on other): "Restart now" refuses and nothing moves or starts.
        restart = self.notice_button(f"Orvanel {NEW} is ready", "Restart now")
        self.run_command("paste")
        until(lambda: sqlite(self.db, "SELECT count(*) FROM jobs WHERE state NOT IN ('done', 'failed', 'aborted')")
              == "1", 30, "the copy running")
        self.press(restart)
        self.notice_titled("Orvanel is still copying")
        self.assertIsNone(waiting_for(old.pid))
        self.assertIsNone(old.poll())
        self.assertEqual(self.files(), {"orvanel-ui": program_inode, "orvanel-ui.new": new_inode})
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM settings WHERE key = 'updates.from' AND value "
                                         "NOT IN ('', '\"\"')"), "0")
        until(lambda: os.path.exists(os.path.join(self.other, "big.bin"))
              and sqlite(self.db, "SELECT count(*) FROM jobs WHERE state IN ('queued', 'running')") == "0",
              60, "the copy done")

        # Asked again, the finished download's notice comes back without a request.
        self.run_command("updates")
        restart = self.notice_button(f"Orvanel {NEW} is ready", "Restart now")
        self.assertEqual(len(self.site.requests()), asked)

        # The restart: a tab on the slow folder keeps the old run a while at its end.
        self.assertEqual(self.send("new-tab", self.slow).returncode, 0)
        until(lambda: len(self.tab_names()) == 3, 30, "three tabs")
        tabs = self.tab_names()
        self.report_version(NEW)
        self.press(restart)
        new, args = until(lambda: waiting_for(old.pid), 60, "the new process")
        beside = self.files()
        old_there = alive(old.pid)
        self.assertNotEqual(new, old.pid)
        self.assertEqual(args[1:], ["--wait-for", str(old.pid)])
        self.assertEqual(os.readlink(f"/proc/{new}/exe"), self.program)
        # Seen while the old run was still there (the new one sweeps .old once it runs).
        self.assertTrue(old_there, "the old run ended before the files were looked at")
        self.assertEqual(beside, {"orvanel-ui": new_inode, "orvanel-ui.old": program_inode})
        self.assertEqual(os.stat(self.program).st_mode & 0o7777, 0o750)
        self.assertEqual(subprocess.run(["cmp", HOST, self.program]).returncode, 0)
        self.assertEqual(sqlite(self.db, "SELECT value FROM settings WHERE key = 'updates.from'"), f'"{OLD}"')

        old.wait(90)
        until(lambda: self.home.answers(self.env), 90, "the new run answering")
        try:
            self.app_of(new)
            self.notice_titled(f"Updated to Orvanel {NEW}")
            until(lambda: self.tab_names() == tabs, 60, f"the tabs {tabs}")
            until(lambda: self.files() == {"orvanel-ui": new_inode}, 60, "orvanel-ui.old swept away")
            self.assertIn(sqlite(self.db, "SELECT value FROM settings WHERE key = 'updates.from'"), ("", '""'))
        finally:
            if alive(new):
                os.kill(new, signal.SIGTERM)
                until(lambda: not alive(new), 60, "the new run ended")

        # Said once: the next start says nothing of it.
        again = self.start_program(self.program, self.work)
        until(lambda: self.shown(lambda n: n.getRole() == self.pyatspi.ROLE_PAGE_TAB), 60, "the window's tabs")
        self.assertIsNone(self.shown(lambda n: (n.name or "").startswith("Updated to Orvanel")))
        self.home.stop(again)


class GermanRun(UpdateWindowTest):
    def setUp(self):
        super().setUp()
        self.env["ORVANEL_LANG"] = "de"

    def de(self, msgid):
        text = apptest.catalog_text("de", msgid)
        self.assertNotEqual(text, msgid, f"no German for {msgid!r}")
        return text

    def markup(self, context, source):
        text = markup_text("de", context, source)
        self.assertNotEqual(text, source, f"no German for {source!r}")
        return text

    def panel_says(self, title, text=None):
        self.wait_named(title)
        if text is not None:
            self.wait_named(text)

    def test_the_update_panel_and_the_about_box_speak_german(self):
        proc = self.start_program(HOST)
        # A newer version: the offer and its buttons.
        self.site.announce(NEW, HOST)
        self.run_command("updates")
        detail = (self.de("{0} You have {1}.").replace("{0}", "Folders open faster.").replace("{1}", OLD)
                  + self.de(" Update now downloads it while you work, then asks to restart."))
        self.panel_says(self.de("Orvanel {0} is out").replace("{0}", NEW), detail)
        for source in ("See what's new", "Update now", "Later"):
            self.button(self.markup("UpdatePanel", source))
        self.assertIsNone(self.shown_named("Update now"))

        # What isn't proven, in German with "Try again" (the panel asks again).
        retry = self.markup("UpdatePanel", "Try again")
        failed = self.de("Couldn't check for updates")
        body = json.dumps({"version": NEW}).encode()
        cases = [
            ("a changed byte", body.replace(b"5.0.1", b"5.0.2"), self.site.signature(body),
             "The announcement's signature isn't Orvanel's"),
            ("no signature", body, b"", "The announcement isn't signed"),
            ("a web page", b"\xef\xbb\xbf<!DOCTYPE HTML><html></html>", b"",
             "The update server sent a web page instead of the announcement"),
        ]
        self.site.publish(*cases[0][1:3])
        self.press(self.button(self.markup("UpdatePanel", "Later")))
        until(lambda: self.shown_named(self.markup("UpdatePanel", "Later")) is None, 30, "the panel closed")
        self.run_command("updates")
        for what, announcement, signature, message in cases:
            with self.subTest(what):
                self.site.publish(announcement, signature)
                if self.shown_named(retry, self.pyatspi.ROLE_PUSH_BUTTON):
                    self.press(self.shown_named(retry, self.pyatspi.ROLE_PUSH_BUTTON))
                self.panel_says(failed, self.de(message))
                self.button(retry)
        self.key_press("Escape")
        until(lambda: self.shown_named(failed) is None, 30, "the panel closed")

        # The about box.
        self.run_command("about")
        self.wait_named(self.markup("AboutBox", "About Orvanel"), self.pyatspi.ROLE_DIALOG)
        version, build = built_version()
        self.wait_named(self.de("Version {0} (build {1})").replace("{0}", version).replace("{1}", build))
        self.wait_named(self.markup("AboutBox", "Your settings are kept in %1.").replace(
            "%1", self.db))
        self.wait_named(self.markup("AboutBox", "Made with %1").replace("%1", "Qt"))
        self.button(markup_text("de", "AboutBox", "OK"))
        self.key_press("Escape")
        until(lambda: self.shown_named(self.markup("AboutBox", "About Orvanel")) is None, 30, "the about box closed")
        self.home.stop(proc)

    def key_press(self, key):
        self.focus_main_window()
        self.x.xdotool("key", key)


def built_version():
    """The build's version and build id, as its generated header holds them."""
    header = os.path.join(os.path.dirname(PROGRAM), "gen", "app", "version_gen.h")
    with open(header) as f:
        text = f.read()
    return (re.search(r'ORV_VERSION_TEXT "([^"]*)"', text).group(1),
            re.search(r'ORV_BUILD_ID_TEXT "([^"]*)"', text).group(1))


if __name__ == "__main__":
    main_on_a_private_bus()
