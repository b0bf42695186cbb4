"""The instance pipe as later starts and other clients use it: --send,
socat as an outside client, the folder's and socket's modes, another user,
the database path in other letter case, starts by other links to the
database, --open-window, slow and idle clients, a shared folder taken by
another user."""
import glob
import json
import os
import random
import select
import shutil
import socket
import stat
import subprocess
import threading
import time
import unittest

from apptest import PROGRAM, AppTest, main, need, until

HELP_FIRST = "Commands:\n  path                 the folder shown in the active display\n"


class Pipe(AppTest):
    def setUp(self):
        super().setUp()
        self.db = self.home.path("Data", "Orv.db")
        self.env = self.home.env(ORVANEL_DB=self.db)

    def socket(self, folder=("runtime", "orvanel-msg")):
        found = glob.glob(self.home.path(*folder, "orvanel-*"))
        self.assertEqual(len(found), 1, found)
        return found[0]

    def connect(self):
        client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(client.close)
        client.connect(self.socket())
        return client

    def socat(self, line, user=None):
        cmd = ["socat", "-t", "5", "-", "UNIX-CONNECT:" + self.socket()]
        if user:
            cmd = ["runuser", "-u", user, "--"] + cmd
        return subprocess.run(cmd, input=line, capture_output=True, text=True, timeout=30).stdout

    def test_send_and_its_exit_codes(self):
        none = self.home.run("--send", "help", env=self.env)
        self.assertEqual((none.returncode, none.stderr), (2, "Orvanel isn't running\n"))
        proc = self.home.start_ready(env=self.env)
        ok = self.home.run("--send", "help", env=self.env)
        self.assertEqual(ok.returncode, 0)
        self.assertTrue(ok.stdout.startswith(HELP_FIRST), ok.stdout)
        self.assertEqual(len(ok.stdout), 691)
        bogus = self.home.run("--send", "bogus", env=self.env)
        self.assertEqual((bogus.returncode, bogus.stdout, bogus.stderr),
                         (1, "", "bogus? Send help for the list of commands.\n"))
        empty = self.home.run("--send", env=self.env)
        self.assertEqual(empty.returncode, 1)
        self.assertTrue(empty.stderr.startswith(HELP_FIRST))
        # --send with --snapshot asks a store in memory of its own: nobody answers.
        self.assertEqual(self.home.run("--snapshot", "x.png", "--send", "help", env=self.env).returncode, 2)
        self.home.stop(proc)

    def test_the_launcher_loads_no_window_library(self):
        # --send is answered by the small launcher, which links no Qt library.
        libraries = subprocess.run(["ldd", PROGRAM], capture_output=True, text=True, timeout=30).stdout
        self.assertNotIn("libQt6", libraries)
        # Without the full program beside it, a start says what it couldn't run.
        alone = self.home.path("alone")
        os.makedirs(alone)
        shutil.copy(PROGRAM, alone)
        started = subprocess.run([os.path.join(alone, "orvanel")], env=self.env, capture_output=True, text=True,
                                 timeout=60)
        self.assertEqual(started.returncode, 1)
        self.assertTrue(started.stderr.startswith("Error: couldn't start " + alone + "/orvanel-ui: "), started.stderr)

    def test_outside_clients_and_modes(self):
        need("socat")
        self.home.start_ready(env=self.env)
        help_text = self.home.run("--send", "help", env=self.env).stdout[:-1]
        self.assertEqual(json.loads(self.socat("[]\n")), {"ok": False, "text": help_text})
        self.assertEqual(self.socat('{"a":1}\n'), '{"ok":false,"text":"That isn\'t a command"}\n')
        self.assertEqual(json.loads(self.socat('["PATH"]\n')),
                         {"ok": True, "text": self.home.path("home")})
        folder = os.path.dirname(self.socket())
        self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700)
        self.assertEqual(stat.S_IMODE(os.stat(self.socket()).st_mode), 0o600)
        self.assertTrue(stat.S_ISSOCK(os.stat(self.socket()).st_mode))

    def test_another_user_is_refused(self):
        need("socat", "runuser")
        if os.geteuid() != 0:
            self.skipTest("needs root")
        self.home.start_ready(env=self.env)
        # Even with the folders open to everyone, another user gets no answer.
        for p in (self.home.root, self.home.path("runtime"), os.path.dirname(self.socket())):
            os.chmod(p, 0o755)
        os.chmod(self.socket(), 0o666)
        self.assertEqual(self.socat('["help"]\n', user="nobody"), "")
        # A folder open to others is not used by this user's clients either.
        self.assertFalse(self.home.answers(self.env))
        os.chmod(os.path.dirname(self.socket()), 0o700)
        self.assertTrue(self.home.answers(self.env))

    def test_the_path_in_other_letter_case_reaches_the_same_instance(self):
        self.home.start_ready(env=self.env)
        other = self.home.env(ORVANEL_DB=self.db.upper())
        self.assertEqual(self.home.run("--send", "help", env=other).returncode, 0)

    def test_open_window(self):
        # Without an instance it starts normally.
        first = self.home.start("--open-window", env=self.env)
        until(lambda: self.home.answers(self.env), 60, "the first start answering")
        self.assertIsNone(first.poll())
        done = self.home.run("--open-window", self.home.path("tmp"), env=self.env)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))
        # The new window is the target now: it shows the folder asked for.
        path = self.home.run("--send", "path", env=self.env).stdout
        self.assertEqual(path, self.home.path("tmp") + "\n")

    def test_open_window_of_a_running_copy_needs_only_the_launcher(self):
        # The launcher alone, without the full program beside it: a running copy
        # takes its request for a window, and no full program starts for it.
        alone = self.home.path("launcher-alone")
        os.makedirs(alone)
        launcher = os.path.join(alone, os.path.basename(PROGRAM))
        shutil.copy2(PROGRAM, launcher)
        self.home.start_ready(env=self.env)
        ask = lambda *args: subprocess.run([launcher, "--open-window", *args], env=self.env, capture_output=True,
                                           text=True, timeout=60)
        done = ask(self.home.path("tmp"))
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))
        self.assertEqual(self.home.run("--send", "path", env=self.env).stdout,
                         self.home.path("tmp") + "\n")
        # A hand-off waiting for this user's next start: that start is the full
        # program's, which takes it (here it isn't there to run).
        handoff = os.path.join(os.path.dirname(self.socket()), "orvanel-as-user.txt")
        with open(handoff, "w") as f:
            f.write(f"{int(time.time() * 1000)}\n\n")
        os.chmod(handoff, 0o600)
        waiting = ask(self.home.path("tmp"))
        self.assertEqual(waiting.returncode, 1, waiting.stderr)
        self.assertIn("orvanel-ui", waiting.stderr)
        self.assertTrue(os.path.exists(handoff))

    def test_a_second_plain_start_hands_over(self):
        self.home.start_ready(env=self.env)
        done = self.home.run(self.home.path("tmp"), env=self.env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.home.run("--send", "path", env=self.env).stdout,
                         self.home.path("tmp") + "\n")

    def test_starts_by_other_links_to_the_database_hand_over(self):
        # One database file, reached by two links in other folders and by a hard link.
        os.makedirs(os.path.dirname(self.db))
        open(self.db, "w").close()
        links = [self.home.path("one", "orv.db"), self.home.path("two", "link.db"), self.home.path("hard.db")]
        for link in links[:2]:
            os.makedirs(os.path.dirname(link))
            os.symlink(self.db, link)
        os.link(self.db, links[2])
        by = [self.home.env(ORVANEL_DB=link) for link in links]
        first = self.home.start_ready(env=by[0])
        # Each later start hands its folder to the first: its new window shows it.
        for env, folder in ((by[1], self.home.path("tmp")), (by[2], self.home.path("home"))):
            done = self.home.run(folder, env=env, timeout=40)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(self.home.run("--send", "path", env=by[0]).stdout,
                             folder + "\n")
        self.assertIsNone(first.poll())
        self.assertEqual(self.home.run("--send", "path", env=self.env).stdout,
                         self.home.path("home") + "\n")

    def test_path_and_selected_answer_host_paths_and_real_names(self):
        # A script on this machine reads the answers: host paths, and a name's own characters.
        folder = self.home.path("tmp", 'say "hi"')
        os.makedirs(folder)
        name = 'a "quoted" name.txt'
        open(os.path.join(folder, name), "w").close()
        self.home.start_ready(folder, env=self.env)
        self.assertEqual(self.home.run("--send", "path", env=self.env).stdout, folder + "\n")
        until(lambda: self.home.run("--send", "select", "*.txt", env=self.env).stdout.strip() == "1 item selected", 30,
              "the file selected")
        self.assertEqual(self.home.run("--send", "selected", env=self.env).stdout,
                         os.path.join(folder, name) + "\n")
        # The name as the answer gave it selects the item again.
        open(os.path.join(folder, "other.txt"), "w").close()
        until(lambda: self.home.run("--send", "select", "*.txt", env=self.env).stdout.strip() == "2 items selected", 30,
              "both files listed")
        self.assertEqual(self.home.run("--send", "select", name, env=self.env).stdout, "1 item selected\n")
        self.assertEqual(self.home.run("--send", "selected", env=self.env).stdout,
                         os.path.join(folder, name) + "\n")

    def test_a_slow_client_holds_up_no_other(self):
        self.home.start_ready(env=self.env)
        # A client that sends a byte every half second and never ends its line.
        slow = self.connect()
        ended = []

        def drip():
            begun = time.time()
            try:
                while time.time() - begun < 40:
                    slow.sendall(b" ")
                    if select.select([slow], [], [], 0.5)[0]:
                        ended.append(time.time() - begun)
                        return
            except OSError:
                ended.append(time.time() - begun)

        dripping = threading.Thread(target=drip)
        dripping.start()
        try:
            done = self.home.run("--send", "help", env=self.env, timeout=30)
            self.assertEqual(done.returncode, 0, done.stderr)
        finally:
            dripping.join()
        # Its whole request had a bound: it was let go long before it stopped.
        self.assertTrue(ended and ended[0] < 15, ended)

    def test_idle_clients_past_the_served_ones_are_told_busy(self):
        self.home.start_ready(env=self.env)
        # Each idle client is let go soon (told busy at once, or dropped at the
        # end of its time): within the time one client's request may take
        # and more, all of them have their answer.
        waiting = {self.connect(): b"" for _ in range(40)}
        answers = set()
        end = time.time() + 20
        while waiting and time.time() < end:
            for client in select.select(list(waiting), [], [], 0.5)[0]:
                data = client.recv(4096)
                waiting[client] += data
                if not data or data.endswith(b"\n"):
                    answers.add(waiting.pop(client))
        self.assertEqual(len(waiting), 0, answers)
        busy = b'{"ok":false,"text":"Orvanel is busy"}\n'
        self.assertIn(busy, answers)
        self.assertEqual(answers - {busy}, {b'{"ok":false,"text":"That isn\'t a command"}\n'})
        self.assertTrue(self.home.answers(self.env))

    def test_a_shared_folder_taken_by_another_user_gives_way_to_a_private_one(self):
        # Without a runtime folder the pipe's folder is one in /tmp that anyone
        # could make first; here another user (root) did, open to all.
        uid = random.randrange(20000, 60000)
        taken = f"/tmp/orvanel-msg-{uid}"
        os.mkdir(taken)
        self.addCleanup(shutil.rmtree, taken, True)
        os.chmod(taken, 0o777)
        self.home.as_user(uid)
        env = dict(self.env)
        env.pop("XDG_RUNTIME_DIR")
        self.home.start_ready(env=env)
        # The user's own folder in the cache folder holds the pipe; the launcher finds it.
        own = self.home.path("cache", "orvanel-msg")
        self.assertEqual(os.path.dirname(self.socket(("cache", "orvanel-msg"))), own)
        st = os.stat(own)
        self.assertEqual((st.st_uid, stat.S_IMODE(st.st_mode)), (uid, 0o700))
        self.assertEqual(os.listdir(taken), [])
        done = self.home.run(self.home.path("tmp"), env=env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.home.run("--send", "path", env=env).stdout,
                         self.home.path("tmp") + "\n")


if __name__ == "__main__":
    main()
