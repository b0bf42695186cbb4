"""A listing's rows are drawn as soon as they are applied, not after the
window system's wait for more changes: with that wait made 2.5 s long, the
frame after each listing's timing line comes well within it, whatever brought
the listing (a folder typed into the path box, a file made in the shown
folder by another program, an archive typed into the path box). Frames are read from the scene
graph's log; the listings from ORVANEL_TIMING."""
import os
import subprocess
import threading
import time

from apptest import WindowTest, main, until

IDLE_MS = 2500


class DrawnAtOnce(WindowTest):
    tools = ("bsdtar",)

    def setUp(self):
        super().setUp()
        self.start_folder = self.home.path("home", "start")
        self.folder = self.home.path("home", "photos")
        for folder in (self.start_folder, self.folder):
            os.makedirs(folder)
        for i in range(40):
            with open(os.path.join(self.folder, f"picture {i:02}.txt"), "w") as f:
                f.write("x")
        open(os.path.join(self.start_folder, "a.txt"), "w").close()
        subprocess.run(["bsdtar", "-a", "-cf", self.home.path("home", "notes.zip"), "-C", self.folder, "."],
                       check=True)
        self.timing = self.home.path("timing.log")

    def timing_lines(self):
        if not os.path.exists(self.timing):
            return []
        with open(self.timing, encoding="utf-8") as f:
            return f.read().splitlines()

    def test_the_frame_after_a_listing_comes_without_the_wait(self):
        env = dict(self.env, ORVANEL_TIMING=self.timing, QT_QPA_UPDATE_IDLE_TIME=str(IDLE_MS),
                   QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
        proc = self.home.start_ready(self.start_folder, env=env)
        frames = []  # when each frame's line was read (the clock of file times)

        def count_frames():
            for line in proc.stderr:
                if "Frame rendered with" in line or "[render thread" in line:
                    frames.append(time.time())
        threading.Thread(target=count_frames, daemon=True).start()
        until(lambda: frames, 60, "the first frame")
        window = self.focus_main_window()

        def quiet():
            # Longer than the wait without a frame: no frame is still asked for.
            def still():
                return time.time() - (frames[-1] if frames else 0) > IDLE_MS / 1000 + 0.3
            until(still, 90, "the window at rest")

        def type_path(path):
            self.x.xdotool("key", "--window", window, "ctrl+l")
            time.sleep(0.3)
            self.x.xdotool("type", "--delay", "10", path)
            self.x.xdotool("key", "Return")

        def make_file():
            with open(os.path.join(self.folder, "new one.txt"), "w") as f:
                f.write("new")

        cases = [
            ("a folder typed into the path box", lambda: type_path(self.folder), "photos"),
            ("a file made in the shown folder by another program", make_file, "photos"),
            ("an archive typed into the path box", lambda: type_path(self.home.path("home", "notes.zip") + "/"),
             "notes.zip"),
        ]
        for what, act, shown in cases:
            with self.subTest(what):
                quiet()
                before = len(self.timing_lines())
                act()
                lines = until(lambda: len(self.timing_lines()) > before and self.timing_lines(), 60,
                              f"the listing's timing line ({what})")
                # The line's write, by the file's time (its clock ticks every few milliseconds).
                applied = os.stat(self.timing).st_mtime
                self.assertIn(shown, lines[-1].split("\t")[0])
                frame = until(lambda: next((t for t in frames if t >= applied - 0.02), None), 30,
                              f"a frame after the listing ({what})")
                # At once is a few milliseconds; a sanitizer build on a loaded machine takes longer, yet less
                # than the wait, which a frame asked for the usual way comes after at the earliest.
                self.assertLess(frame - applied, IDLE_MS / 1000 * 0.9,
                                f"{what}: the frame came {frame - applied:.3f} s after the rows were applied")
        self.home.stop(proc)


if __name__ == "__main__":
    main()
