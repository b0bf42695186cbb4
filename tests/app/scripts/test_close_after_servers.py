"""A window that has been on servers closes at the first request: the real
program under a private X server, read through AT-SPI, on a real vsftpd and
a real sshd on 127.0.0.1 reached by typed addresses (the SFTP server's key
trusted in its card by Return), then back on its own folder; the window
manager's close request (WM_DELETE_WINDOW, as the title bar's close sends)
ends the program, and so do Alt+F4 in another run and a close request while
the window is on the SFTP server with its file's menu open. A table of the
states a close may meet on the servers (a folder read from a server that
stopped answering, a key's or a password's card open, servers cut off with
their folder asked for again, a download running from a server that stalls,
a server's picture in the picture window) closes the window at the first
request by either route and ends the program; of two windows, the first
close takes one and the program ends with the last."""
import os
import signal
import struct
import subprocess
import sys
import zlib

from apptest import AccessTest, main_on_a_private_bus, until
from servers import Sshd, Vsftpd, test_account

try:
    from Xlib import display as xdisplay, protocol as xprotocol, X
except ImportError:  # python3-xlib is installed for the system's Python
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import display as xdisplay, protocol as xprotocol, X


def png(path, width=64, height=48):
    """A plain red picture."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\xff\0\0" * width for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def close_request(display_name, window_id):
    """What a window manager sends when the user clicks the title bar's close."""
    d = xdisplay.Display(display_name)
    w = d.create_resource_object("window", int(window_id))
    protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
    w.send_event(xprotocol.event.ClientMessage(window=w, client_type=protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0])))
    d.sync()
    d.close()


def drag_under_way(display_name):
    """Whether a program holds a drag: the drag's selection has an owner."""
    d = xdisplay.Display(display_name)
    try:
        return d.get_selection_owner(d.intern_atom("XdndSelection")) != X.NONE
    finally:
        d.close()


class CloseAfterServers(AccessTest):
    def setUp(self):
        super().setUp()
        account = test_account()
        if account is None:
            self.skipTest("the servers need root and useradd")
        self.account = account
        self.user, self.password = account[0], account[1]
        self.setUp_servers()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)

    def setUp_servers(self):
        """A vsftpd and an sshd of the test's own, new to the program."""
        self.ftp = Vsftpd(self.account)
        self.addCleanup(self.ftp.close)
        self.sftp = Sshd(self.account)
        self.addCleanup(self.sftp.close)

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def go_to(self, address):
        """The address typed into the path box, and Return."""
        a = self.pyatspi
        self.key("ctrl+l")
        field = self.matching(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Path", "the path box")
        self.focused(field, "the path box")
        self.key("ctrl+a")
        self.x.xdotool("type", "--delay", "20", address)
        self.key("Return")

    def listed(self, prefix):
        until(lambda: self.send("path").stdout.strip().startswith(prefix), 60, f"a folder of {prefix}")
        self.node(self.pyatspi.ROLE_LABEL, "a.txt", timeout=60)

    def use_both_servers(self):
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        self.go_to(f"ftp://{self.user}:{self.password}@127.0.0.1:{self.ftp.port}/docs")
        self.listed("ftp://")
        self.go_to(f"sftp://{self.user}:{self.password}@127.0.0.1:{self.sftp.port}{self.sftp.root}/docs")
        # The server's key, new to this computer: its card, trusted by Return.
        a = self.pyatspi
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.name == "Trust 127.0.0.1?", "the key's card", 60)
        self.keyboard_on("Trust it")
        self.key("Return")
        self.listed("sftp://")
        # Back and forth over both, then home.
        self.key("alt+Left")
        self.listed("ftp://")
        self.key("alt+Right")
        self.listed("sftp://")
        self.go_to(self.folder)
        until(lambda: not self.send("path").stdout.strip().startswith(("ftp://", "sftp://")), 60,
              "the own folder again")
        return proc, window

    def keyboard_on(self, name):
        a = self.pyatspi
        self.matching(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == name
                      and n.getState().contains(a.STATE_FOCUSED), f"{name} with the keyboard", 30)

    def ended(self, proc, how):
        try:
            code = proc.wait(60)
        except subprocess.TimeoutExpired:
            self.fail(f"the program still runs after {how}; windows {self.window_ids('Orvanel')}")
        proc.error_pump.join(30)
        self.assertEqual(code, 0, "".join(proc.errors)[-6000:])

    def test_the_title_bars_close_ends_the_program(self):
        proc, window = self.use_both_servers()
        close_request(self.x.display, window)
        self.ended(proc, "one close request")

    def test_a_close_on_the_server_with_a_menu_open_ends_the_program(self):
        proc, window = self.use_both_servers()
        self.go_to(f"sftp://{self.user}:{self.password}@127.0.0.1:{self.sftp.port}{self.sftp.root}/docs")
        self.listed("sftp://")
        # On the server's folder, its file's menu open.
        self.x.xdotool("type", "--delay", "60", "a")
        until(lambda: self.send("selected").stdout.strip().endswith("a.txt"), 30, "a.txt selected")
        self.key("shift+F10")
        until(lambda: self.menu_rows(), 30, "the item menu")
        close_request(self.x.display, window)
        self.ended(proc, "one close request with a menu open")

    def stalled(self, server):
        """The server stops answering: its connections hang mid-way."""
        os.killpg(server.proc.pid, signal.SIGSTOP)
        self.addCleanup(os.killpg, server.proc.pid, signal.SIGCONT)

    def on_the_server_root(self, server):
        """A folder of the server not read before, asked for by its address."""
        if server is self.sftp:
            self.go_to(f"sftp://{self.user}:{self.password}@127.0.0.1:{server.port}{server.root}")
            prefix = "sftp://"
        else:
            self.go_to(f"ftp://{self.user}:{self.password}@127.0.0.1:{server.port}/")
            prefix = "ftp://"
        until(lambda: self.send("path").stdout.strip().startswith(prefix), 60, f"the tab on {prefix}")

    def card(self, name):
        a = self.pyatspi
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.name == name, f"the card {name}", 60)

    def request_close(self, route, window):
        if route == "title bar":
            close_request(self.x.display, window)
        else:
            self.x.xdotool("windowfocus", "--sync", window)
            self.key("alt+F4")

    def closed_at_once(self, proc, route, window, what):
        """One request by `route` takes the window off the screen, and the program ends."""
        self.request_close(route, window)
        until(lambda: window not in self.window_ids("Orvanel"), 60, f"the window gone after one {route} close {what}")
        self.ended(proc, f"one {route} close {what}")

    # The states a close meets: how the window gets there from its own folder.
    def reading_a_stalled_sftp_folder(self):
        proc, window = self.use_both_servers()
        self.stalled(self.sftp)
        self.on_the_server_root(self.sftp)
        return proc, window

    def reading_a_stalled_ftp_folder(self):
        proc, window = self.use_both_servers()
        self.stalled(self.ftp)
        self.on_the_server_root(self.ftp)
        return proc, window

    def idle_while_both_servers_stalled(self):
        proc, window = self.use_both_servers()
        self.stalled(self.ftp)
        self.stalled(self.sftp)
        return proc, window

    def with_the_keys_card_open(self):
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        self.go_to(f"sftp://{self.user}:{self.password}@127.0.0.1:{self.sftp.port}{self.sftp.root}/docs")
        self.card("Trust 127.0.0.1?")
        return proc, window

    def with_the_sign_in_card_open(self):
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        self.go_to(f"ftp://{self.user}@127.0.0.1:{self.ftp.port}/docs")
        self.card("Log in to 127.0.0.1")
        return proc, window

    def after_the_servers_were_cut_off(self):
        proc, window = self.use_both_servers()
        self.ftp.close()
        self.sftp.close()
        self.on_the_server_root(self.sftp)
        return proc, window

    def while_a_download_from_a_stalled_server_runs(self):
        # A server that sends slowly, so that the copy is still under way when it stops answering.
        self.ftp.close()
        self.ftp = Vsftpd(self.account, extra="local_max_rate=300000\n")
        self.addCleanup(self.ftp.close)
        big = os.path.join(self.ftp.root, "docs", "big.bin")
        with open(big, "wb") as f:
            f.write(os.urandom(6 << 20))
        os.chown(big, self.account[2], self.account[3])
        proc = self.home.start_ready(self.folder, "--second", self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        self.go_to(f"ftp://{self.user}:{self.password}@127.0.0.1:{self.ftp.port}/docs")
        self.listed("ftp://")
        self.assertEqual(self.send("select", "big.bin").returncode, 0)
        until(lambda: self.send("selected").stdout.strip().endswith("big.bin"), 30, "big.bin selected")
        self.focus_main_window()
        self.key("ctrl+shift+c")
        partial = lambda: [n for n in os.listdir(self.folder) if ".orv-part-" in n]
        until(lambda: partial() and os.path.getsize(os.path.join(self.folder, partial()[0])) > 0, 60,
              "the download under way")
        self.stalled(self.ftp)
        return proc, window

    def with_a_servers_picture_in_its_own_window(self):
        png(os.path.join(self.sftp.root, "docs", "pic.png"))
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        self.go_to(f"sftp://{self.user}:{self.password}@127.0.0.1:{self.sftp.port}{self.sftp.root}/docs")
        self.card("Trust 127.0.0.1?")
        self.keyboard_on("Trust it")
        self.key("Return")
        self.listed("sftp://")
        self.click(self.named("pic.png", timeout=60))
        until(lambda: self.send("selected").stdout.strip().endswith("pic.png"), 30, "pic.png selected")
        self.key("alt+p")
        self.click(self.named("Open in the picture viewer", timeout=60))
        until(lambda: self.window_ids("pic.png \u2013 Orvanel"), 60, "the picture window")
        return proc, window

    def on_its_own_folder(self):
        """The program on a folder of two files, the pointer parked outside the window, the list with
        the keyboard."""
        for name in ("a.txt", "b.txt"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write(name)
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        a = self.pyatspi
        self.matching(lambda n: n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM)
                      and n.getState().contains(a.STATE_FOCUSED), "the file list with the keyboard", 60)
        return proc, window

    def chooser_up(self):
        a = self.pyatspi
        self.matching(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "File name"
                      and n.getState().contains(a.STATE_FOCUSED), "the file chooser's name field", 60)

    def with_the_file_chooser_open_from_the_item_menu(self):
        proc, window = self.on_its_own_folder()
        self.key("ctrl+a")
        until(lambda: len(self.send("selected").stdout.split()) == 2, 30, "both files selected")
        self.key("shift+F10")
        self.choose("Export the list of these\u2026")
        self.choose("Save as CSV\u2026")
        self.chooser_up()
        return proc, window

    def with_the_file_chooser_open_from_a_card(self):
        proc, window = self.on_its_own_folder()
        a = self.pyatspi
        self.assertEqual(self.send("run", "prefs").returncode, 0)
        self.card("Preferences")
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Restore\u2026", "Restore\u2026")
        self.key("Return")
        self.chooser_up()
        return proc, window

    def while_a_drag_is_held(self):
        proc, window = self.on_its_own_folder()
        row = self.extents(self.node(self.pyatspi.ROLE_LABEL, "a.txt"))
        x, y = row.x + row.width // 2, row.y + row.height // 2
        self.x.xdotool("mousemove", "--sync", str(x), str(y))
        self.x.xdotool("mousedown", "1")
        self.case_ends.append(lambda: self.x.xdotool("mouseup", "1"))
        for step in range(1, 25):
            self.x.xdotool("mousemove", "--sync", str(x + 8 * step), str(y + 6 * step))
        until(lambda: drag_under_way(self.x.display), 30, "the drag under way")
        return proc, window

    def with_a_menu_open_on_a_server_folder(self):
        proc = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        self.go_to(f"ftp://{self.user}:{self.password}@127.0.0.1:{self.ftp.port}/")
        until(lambda: self.send("path").stdout.strip().startswith("ftp://"), 60, "the server's folder")
        self.node(self.pyatspi.ROLE_LABEL, "docs", timeout=60)
        self.x.xdotool("type", "--delay", "60", "d")
        until(lambda: self.send("selected").stdout.strip().endswith("docs"), 30, "docs selected")
        self.key("shift+F10")
        until(lambda: self.menu_rows(), 30, "the folder's menu")
        return proc, window

    STATES = [
        # (state, route)
        ("reading_a_stalled_sftp_folder", "title bar"),
        ("reading_a_stalled_ftp_folder", "Alt+F4"),
        ("idle_while_both_servers_stalled", "title bar"),
        ("with_the_keys_card_open", "Alt+F4"),
        ("with_the_sign_in_card_open", "title bar"),
        ("after_the_servers_were_cut_off", "Alt+F4"),
        ("while_a_download_from_a_stalled_server_runs", "title bar"),
        ("with_a_servers_picture_in_its_own_window", "Alt+F4"),
        ("with_the_file_chooser_open_from_the_item_menu", "title bar"),
        ("with_the_file_chooser_open_from_the_item_menu", "Alt+F4"),
        ("with_the_file_chooser_open_from_a_card", "title bar"),
        ("with_the_file_chooser_open_from_a_card", "Alt+F4"),
        ("while_a_drag_is_held", "title bar"),
        ("while_a_drag_is_held", "Alt+F4"),
        ("with_a_menu_open_on_a_server_folder", "Alt+F4"),
        ("with_a_menu_open_on_a_server_folder", "title bar"),
    ]

    def test_a_close_in_each_state_closes_at_the_first_request(self):
        self.case_ends = []
        for i, (state, route) in enumerate(self.STATES):
            with self.subTest(state=state, route=route):
                # Each state on servers and a database of its own.
                if i > 0:
                    self.setUp_servers()
                self.env = dict(self.env, ORVANEL_DB=self.home.path("data", f"{i}-{state}.db"))
                try:
                    proc, window = getattr(self, state)()
                    self.closed_at_once(proc, route, window, state.replace("_", " "))
                finally:
                    # A window left open by a failed case would be taken for the next case's.
                    self.home.end_programs()
                    while self.case_ends:
                        self.case_ends.pop()()

    def test_two_windows_close_one_by_one(self):
        proc, first = self.use_both_servers()
        self.assertEqual(self.send("new-window").returncode, 0)
        windows = until(lambda: len(self.window_ids("Orvanel")) == 2 and self.window_ids("Orvanel"), 60,
                        "the second window")
        second = next(w for w in windows if w != first)
        close_request(self.x.display, first)
        until(lambda: self.window_ids("Orvanel") == [second], 60, "only the second window left")
        self.assertIsNone(proc.poll(), "the program ended with a window still open")
        self.request_close("Alt+F4", second)
        self.ended(proc, "the last window's close")

    def test_alt_f4_ends_the_program(self):
        proc, window = self.use_both_servers()
        self.x.xdotool("windowfocus", "--sync", window)
        self.key("alt+F4")
        self.ended(proc, "one Alt+F4")


if __name__ == "__main__":
    main_on_a_private_bus()
