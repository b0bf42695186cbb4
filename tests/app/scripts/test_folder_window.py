"""A folder in the real program: `--send path` answers the shown folder in
its Windows form, ORVANEL_TIMING gets one line of five fields per listing
and one per burst of changes, a slow listing shows the loading bars, and an
unprivileged user sees the failure panel on a folder of root's."""
import os
import pwd
import shutil
import subprocess
import tempfile
import time

from apptest import (PROGRAM, AppTest, env_for_other_users, main, need, program_for_other_users, shared_temp,
                     until)


def pixel(png, x, y):
    out = subprocess.run(["convert", png, "-format", f"%[hex:p{{{x},{y}}}]", "info:"],
                         capture_output=True, text=True, check=True).stdout.strip()
    return out[:6].upper()


def windows_form(host_path):
    return "C:" + host_path.replace("/", "\\")


class FolderWindow(AppTest):
    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="orv-folder-", dir=shared_temp())
        os.chmod(self.folder, 0o755)

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.folder, ignore_errors=True)

    def lines(self, timing):
        if not os.path.exists(timing):
            return []
        with open(timing, encoding="utf-8") as f:
            return f.read().splitlines()

    def test_path_timing_lines_and_one_read_per_burst(self):
        for name in ("file9.txt", "file10.txt", ".hidden"):
            open(os.path.join(self.folder, name), "w").close()
        os.mkdir(os.path.join(self.folder, "sub"))
        timing = self.home.path("timing.log")
        env = self.home.env(ORVANEL_TIMING=timing)
        proc = self.home.start_ready(self.folder, env=env)
        first = until(lambda: self.lines(timing), 60, "the first timing line")
        self.assertEqual(len(first), 1)
        fields = first[0].split("\t")
        self.assertEqual(len(fields), 5, first[0])
        self.assertEqual(fields[0], windows_form(self.folder))
        self.assertEqual(fields[1], "3 items")
        for field, unit in zip(fields[2:], (" total", " read+format", " apply")):
            self.assertTrue(field.endswith(unit), field)

        answer = self.home.run("--send", "path", env=env)
        self.assertEqual(answer.returncode, 0, answer.stderr)
        self.assertEqual(answer.stdout.strip(), self.folder)

        # 1,000 new files in a burst give one read, 150 ms or more after the last.
        # (Timed before the last change: the read comes 150 ms after it at the
        # earliest, however late this script would look at the clock after it.)
        for i in range(1000):
            if i == 999:
                last_change = time.time()
            open(os.path.join(self.folder, f"t{i}"), "w").close()
        second = until(lambda: len(self.lines(timing)) >= 2 and self.lines(timing), 60, "the read after the burst")
        written = os.stat(timing).st_mtime
        time.sleep(1.5)  # room for a third read, which must not come
        self.assertEqual(len(self.lines(timing)), 2, self.lines(timing))
        self.assertEqual(second[1].split("\t")[1], "1003 items")
        self.assertGreaterEqual(written - last_change, 0.14)
        self.home.stop(proc)

    def test_slow_listing_shows_the_loading_bars(self):
        need("convert")
        slow = os.path.join(self.folder, "slow")
        os.mkdir(slow)
        open(os.path.join(slow, "a.txt"), "w").close()
        png = self.home.path("slow.png")
        # Long enough that a slow start on a busy machine still takes its
        # picture (1.8 s after showing) while the listing waits.
        env = self.home.env(ORVANEL_FAULT_DELAY=f"list 10000 {windows_form(slow)}")
        done = self.home.run("--snapshot", png, slow, env=env, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        listed = self.home.path("listed.png")
        done = self.home.run("--snapshot", listed, slow, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        # The first bar, where the first name shows once listed.
        self.assertNotEqual(pixel(png, 400, 231), "FFFFFF")
        self.assertEqual(pixel(listed, 400, 231), "FFFFFF")

    def test_unprivileged_user_sees_the_failure_panel(self):
        need("runuser", "convert")
        try:
            pwd.getpwnam("nobody")
        except KeyError:
            self.skipTest("no user nobody")
        if os.geteuid() != 0:
            self.skipTest("needs root to run as another user")
        secret = os.path.join(self.folder, "secret")
        os.mkdir(secret, 0o700)
        open(os.path.join(secret, "a.txt"), "w").close()
        os.chmod(self.home.root, 0o755)
        for sub in ("data", "cache", "runtime", "tmp", "home"):
            shutil.chown(self.home.path(sub), "nobody")
        png = self.home.path("tmp", "denied.png")

        def snapshot(folder, out, user=None):
            prefix = ["runuser", "-u", user, "--", "env"] if user else ["env"]
            env = self.home.env()
            program = PROGRAM
            if user:  # the program and the sanitizers' files where that user reaches them
                env, program = env_for_other_users(env), program_for_other_users()
            args = [f"{k}={env[k]}" for k in ("HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR",
                                               "QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "ASAN_OPTIONS", "LSAN_OPTIONS",
                                               "UBSAN_OPTIONS") if k in env]
            done = subprocess.run([*prefix, "-i", *args, "PATH=/usr/bin:/bin", program,
                                   "--snapshot", out, folder], capture_output=True, text=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)

        snapshot(secret, png, "nobody")
        as_root = self.home.path("tmp", "root.png")
        snapshot(secret, as_root)
        missing = self.home.path("tmp", "missing.png")
        snapshot(os.path.join(self.folder, "gone"), missing)
        # The failure icon shows for the unprivileged user only, with other
        # texts than those of a missing folder.
        self.assertEqual(pixel(png, 803, 464), pixel(missing, 803, 464))
        self.assertNotEqual(pixel(png, 803, 464), "FFFFFF")
        self.assertEqual(pixel(as_root, 803, 464), "FFFFFF")
        row = lambda p: [pixel(p, x, 504) for x in range(660, 950, 6)]
        self.assertNotEqual(row(png), row(missing))


if __name__ == "__main__":
    main()
