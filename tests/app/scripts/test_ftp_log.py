"""The FTP log band of the real program under a private X server, read
through AT-SPI on a private D-Bus session: shown by the View menu's row,
filled by a real vsftpd on 127.0.0.1 (a wrong password, then the right one),
a password in the address that the server refuses bringing the sign-in
prompt back with the refusal,
the same lines in a second window, "Clear" and the close button clicked with
xdotool, the failure's line probed in the screen's pixels."""
import os
import re
import subprocess

from apptest import AccessTest, main_on_a_private_bus, uitest, until
from servers import ACCOUNT, Vsftpd, test_account
from uitest import pixel

LINE = re.compile(r"^\d\d:\d\d (\S+): (.*)$")
STATUS = re.compile(r"^[\d,]+ items?\b")


class FtpLogBand(AccessTest):
    tools = ("import", "convert")
    screen_size = "1600x900"

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)

    def showing(self, predicate):
        return uitest.find_accessible(
            self.app, lambda n: predicate(n) and n.getState().contains(self.pyatspi.STATE_SHOWING))

    def frames(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def frame_of(self, node):
        """The window (frame) whose box holds the node."""
        return next(f for f in self.frames() if self.inside(node, self.extents(f)))

    def bands(self):
        """The shown FTP log panels, one a window."""
        a = self.pyatspi
        found = []

        def visit(n, depth=0):
            if n is None or depth > 40:
                return
            if n.getRole() == a.ROLE_PANEL and n.name == "FTP log" and n.getState().contains(a.STATE_SHOWING):
                found.append(n)
                return
            for i in range(n.childCount):
                visit(n.getChildAtIndex(i), depth + 1)
        for f in self.frames():
            visit(f)
        return found

    def in_band(self, band, role, name=None):
        return uitest.find_accessible(band, lambda n: n.getRole() == role and (name is None or n.name == name))

    def lines(self, band):
        """The names of the band's shown line rows, top first."""
        return [n.name for n in self.line_nodes(band)]

    def status_line(self, within):
        """The display's status line (its text starts with the count of items) in that window."""
        a = self.pyatspi
        return self.matching(lambda n: n.getRole() == a.ROLE_LABEL and STATUS.match(n.name)
                             and n.getState().contains(a.STATE_SHOWING) and self.inside(n, within), "the status line")

    def line_nodes(self, band):
        """The band's shown line rows, top first."""
        a = self.pyatspi
        rows = []

        def visit(n, depth=0):
            if n is None or depth > 12:
                return
            if n.getRole() == a.ROLE_LIST_ITEM and n.getState().contains(a.STATE_SHOWING):
                rows.append(n)
                return
            for i in range(n.childCount):
                visit(n.getChildAtIndex(i), depth + 1)
        visit(self.in_band(band, a.ROLE_LIST, "FTP log lines"))
        return sorted(rows, key=lambda n: self.extents(n).y)

    def assert_red(self, line):
        """The line's text is drawn in the light theme's error red (#C42B1C), its time is not."""
        box = self.extents(line)
        png = self.screen()
        y = box.y + box.height // 2
        text = [pixel(png, x, y + dy) for x in range(box.x + 248, box.x + 400) for dy in (-2, -1, 0, 1, 2)]
        time_ = [pixel(png, x, y + dy) for x in range(box.x, box.x + 44) for dy in (-2, -1, 0, 1, 2)]

        def red(c):
            r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
            return r > 150 and g < 110 and b < 110
        self.assertTrue(any(map(red, text)), f"no red in the line's text: {sorted(set(text))[:20]}")
        self.assertFalse(any(map(red, time_)), "the time is red")

    def menu_title(self, name, within=None):
        a = self.pyatspi
        bar = self.matching(lambda n: n.getRole() == a.ROLE_MENU_BAR and n.name == "Menu bar"
                            and n.getState().contains(a.STATE_SHOWING)
                            and (within is None or self.inside(n, within)), "the menu bar")
        return uitest.find_accessible(bar, lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == name)

    def screen(self):
        png = self.home.path("screen.png")
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)
        return png

    def sign_in(self, password):
        """Types the password into the sign-in prompt and presses Return."""
        a = self.pyatspi
        self.named(f"The password for {ACCOUNT} on 127.0.0.1.", 60)
        field = self.matching(lambda n: n.getRole() == a.ROLE_PASSWORD_TEXT and n.getState().contains(a.STATE_SHOWING),
                              "the password field", 60)
        self.click(field)
        # A refused password stays in the field: it goes first.
        self.x.xdotool("key", "ctrl+a", "BackSpace")
        self.x.xdotool("type", "--delay", "20", password)
        # Keys reach the program in order: Return comes after the typed text.
        self.x.xdotool("key", "Return")

    def start_with_a_server(self):
        """vsftpd for the test account and the program started: (user, password, server, window)."""
        account = test_account()
        if account is None:
            self.skipTest("the server needs root and useradd")
        user, password, _, _ = account
        server = Vsftpd(account)
        self.addCleanup(server.close)
        self.proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        return user, password, server, self.focus_main_window()

    def type_address(self, address):
        """The address typed into the path box and Return."""
        a = self.pyatspi
        self.x.xdotool("key", "ctrl+l")
        field = self.matching(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Path", "the path box")
        self.focused(field, "the path box")
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "20", address)
        self.x.xdotool("key", "Return")

    def test_the_band_shows_a_real_servers_lines_and_clears(self):
        user, password, server, window = self.start_with_a_server()
        a = self.pyatspi
        self.x.xdotool("windowsize", "--sync", window, "790", "880")
        self.x.xdotool("windowmove", "--sync", window, "0", "0")

        # The View menu's "FTP log" shows the band, empty; the row is checked then.
        frame = self.extents(self.frames()[0])
        status = self.status_line(frame)
        status_y = self.extents(status).y
        self.click(self.menu_title("View"))
        self.click(self.menu_row("FTP log"))
        band = until(lambda: (self.bands() or [None])[0], 30, "the FTP log band")
        self.assertEqual(self.extents(band).height, 172)
        self.assertEqual(self.extents(band).x - self.extents(self.frame_of(band)).x, 8)
        self.assertIsNotNone(self.in_band(band, a.ROLE_LABEL, "FTP log"))
        self.assertIsNotNone(self.in_band(
            band, a.ROLE_LABEL, "Nothing yet: open a server and what it's asked shows here."))
        clear = self.in_band(band, a.ROLE_PUSH_BUTTON, "Clear")
        close = self.in_band(band, a.ROLE_PUSH_BUTTON, "Close the FTP log")
        self.assertIsNotNone(clear)
        self.assertIsNotNone(close)
        until(lambda: self.extents(self.status_line(frame)).y == status_y - 180, 20, "the body 180 px shorter")
        self.click(self.menu_title("View"))
        row = self.menu_row("FTP log")
        self.assertTrue(row.getState().contains(a.STATE_CHECKED))
        self.x.xdotool("key", "Escape")

        # A wrong password, then the right one, typed into the sign-in prompt.
        self.x.xdotool("windowfocus", "--sync", window)
        self.type_address(f"ftp://{user}@127.0.0.1:{server.port}/docs")
        # The first try asks for the password: its failure is the top line.
        refused = "The server wants a user name and password"
        until(lambda: (lambda rows: rows and rows[0].endswith(refused))(self.lines(band)), 60, "the first refusal")
        self.sign_in("not" + password)
        # The wrong password: one more connection refused, on top.
        until(lambda: sum(1 for n in self.lines(band) if "Connecting to 127.0.0.1" in n) >= 2
              and self.lines(band)[0].endswith(refused), 60, "the wrong password's line")
        failed_line = self.line_nodes(band)[0]
        self.assert_red(failed_line)
        self.named("The server didn't take that password.", 30)
        self.sign_in(password)
        until(lambda: self.send("path").stdout.strip().startswith("ftp://"), 60, "the server's folder shown")
        until(lambda: self.showing(lambda n: n.getRole() == a.ROLE_LABEL and n.name.startswith("1 item")), 60,
              "the server's file listed")
        # A plain FTP session never loads the TLS libraries (a few megabytes and milliseconds).
        with open(f"/proc/{self.proc.pid}/maps") as maps:
            tls = sorted({line.split()[-1] for line in maps if "libssl" in line or "libcrypto" in line})
        self.assertEqual(tls, [], "TLS libraries mapped by a plain FTP session")

        # Newest first: the lines of the sign-in that worked above the refusals; every
        # line has the time and the server, never the password, and only refusals are red.
        lines = until(lambda: (lambda rows: rows if rows and not rows[0].endswith(refused) else None)(
            self.lines(band)), 30, "the lines of the sign-in")
        for text in lines:
            m = LINE.match(text)
            self.assertIsNotNone(m, text)
            self.assertEqual(m.group(1), f"{user}@127.0.0.1")
            self.assertNotIn(password, text)
        self.assertIsNotNone(self.in_band(band, a.ROLE_LABEL, "Newest first"))

        # A second window beside the first shows the same lines once its View menu shows the band.
        self.assertEqual(self.home.run("--send", "new-window", self.folder, env=self.env).returncode, 0)
        other = until(lambda: next((w for w in self.window_ids("Orvanel") if w != window), None), 30,
                      "the second window")
        self.x.xdotool("windowsize", "--sync", other, "790", "880")
        self.x.xdotool("windowmove", "--sync", other, "805", "0")
        second = until(lambda: next((self.extents(f) for f in self.frames() if self.extents(f).x >= 800), None), 30,
                       "the second window beside the first")
        self.click(self.menu_title("View", second))
        self.click(self.menu_row("FTP log"))
        until(lambda: len(self.bands()) == 2, 30, "a band in each window")
        other_band = next(b for b in self.bands() if self.inside(b, second))
        # (the last row, cut by the band's edge, may count as shown in one window only)
        until(lambda: len(self.lines(other_band)) >= 5 and self.lines(other_band)[:5] == self.lines(band)[:5], 30,
              "the same lines in both")

        # "Clear" in the second window empties both (the first window back on a local
        # folder, so that no keep-alive of the server adds a line meanwhile).
        self.x.xdotool("windowfocus", "--sync", window)
        self.x.xdotool("key", "alt+Left")
        until(lambda: self.status_line(frame).name.startswith("0 items"), 30, "the first window back home")
        self.click(self.in_band(other_band, a.ROLE_PUSH_BUTTON, "Clear"))
        until(lambda: all(not self.lines(b) for b in self.bands()), 30, "every band empty, no line left behind")
        for b in self.bands():
            self.assertIsNotNone(self.in_band(
                b, a.ROLE_LABEL, "Nothing yet: open a server and what it's asked shows here."))

        # The first window's close button hides its band only, and gives its body the room back.
        self.click(self.in_band(band, a.ROLE_PUSH_BUTTON, "Close the FTP log"))
        until(lambda: len(self.bands()) == 1 and self.inside(self.bands()[0], second), 30, "the first band closed")
        until(lambda: self.extents(self.status_line(frame)).y == status_y, 30, "the body's height back")

    def test_a_refused_password_brings_the_prompt_back_saying_so(self):
        user, password, server, _ = self.start_with_a_server()
        a = self.pyatspi
        # A password in the address that the server refuses.
        self.type_address(f"ftp://{user}:not{password}@127.0.0.1:{server.port}/docs")
        prompt = self.extents(self.node(a.ROLE_DIALOG, "Log in to 127.0.0.1", timeout=60))
        self.node(a.ROLE_LABEL, f"The password for {user} on 127.0.0.1.", prompt)
        # The card's message, spoken as it comes.
        self.node(a.ROLE_NOTIFICATION, "The server didn't take that password.", prompt)
        # The right one lists the folder.
        self.sign_in(password)
        until(lambda: self.showing(lambda n: n.getRole() == a.ROLE_LABEL and n.name.startswith("1 item")), 60,
              "the server's file listed")


if __name__ == "__main__":
    main_on_a_private_bus()
