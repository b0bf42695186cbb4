"""The real window drawn in software under a private X server, resized step
by step as a user drags its edge: once it has drawn at one size, the X server
maps no fresh memory for the frames of the next sizes. (Sent without shared
memory, each frame is one request of the whole picture; a server that hasn't
freed a block that large yet maps a new buffer for every frame.) The window's
picture is shared with the X server, and a resize leaves no room for pictures
behind in the program's heap."""
import os
import subprocess
import threading
import time

from apptest import WindowTest, main, until
from test_window import program_windows


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def shared_mappings_kb(pid):
    """The sizes of the process's writable shared mappings (a picture shared with the X server is one)."""
    sizes = []
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            fields = line.split()
            if fields[1].startswith("rw") and fields[1][3] == "s":
                start, end = (int(v, 16) for v in fields[0].split("-"))
                sizes.append((end - start) // 1024)
    return sizes


def sanitized(pid):
    with open(f"/proc/{pid}/maps") as f:
        return "libasan" in f.read()


def minor_faults(pid):
    # Field 10 of /proc/<pid>/stat, after the command name in parentheses.
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[7])


class WindowDrawing(WindowTest):
    screen_size = "1600x1200"

    def window_at_1360_by_840(self, env):
        """The program started and its window drawn at 1360 × 840: (the process, its window, the count of its
        frames so far, in a list that counts on)."""
        # The program logs each frame it draws: the first one at the new size is waited for.
        proc = self.home.start_ready(env=dict(env, QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true"))
        frames = [0]

        def count_frames():
            for line in proc.stderr:
                if "Frame rendered with" in line or "[render thread" in line:
                    frames[0] += 1
        threading.Thread(target=count_frames, daemon=True).start()
        window = until(lambda: program_windows(self.x.display), 30, "the window")[0]
        until(lambda: frames[0] > 0, 60, "the first frame")
        # The window opens at that size: its first frame is one at it, and a resize to it would draw nothing.
        if self.window_size(window) != (1360, 840):
            drawn = frames[0]
            self.x.xdotool("windowsize", str(window), "1360", "840")
            until(lambda: frames[0] > drawn, 60, "a frame at 1360 × 840")
        return proc, window, frames

    def window_size(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)], capture_output=True,
                             text=True, env=dict(os.environ, DISPLAY=self.x.display)).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))

    def test_resize_frames_take_no_fresh_memory_in_the_x_server(self):
        # With the picture shared, and with shared memory turned off by the user (each frame then sent whole).
        for shared in (True, False):
            with self.subTest(shared=shared):
                if not shared:
                    self.x.close()
                    self.start_display(QT_XCB_NO_MITSHM="1")
                self.resize_frames_take_no_fresh_memory_in_the_x_server()

    def resize_frames_take_no_fresh_memory_in_the_x_server(self):
        proc, window, frames = self.window_at_1360_by_840(self.env)
        # Its picture on its way to the X server: the server's faults stand still.
        last = [None]

        def still():
            faults = minor_faults(self.x.proc.pid)
            same, last[0] = faults == last[0], faults
            if not same:
                time.sleep(0.3)  # the picture takes a moment to arrive
            return same
        until(still, 60, "the X server done with the frame")
        faults = []
        for width in range(1352, 1192, -8):
            before = minor_faults(self.x.proc.pid)
            self.x.xdotool("windowsize", str(window), str(width), "840")
            time.sleep(0.15)  # a hand's resize: a step every few tenths of a second
            faults.append(minor_faults(self.x.proc.pid) - before)
        # A frame's picture is 1,100 pages or more: unprepared, each step costs that.
        self.assertLess(sum(faults), 1500, faults)
        proc.terminate()
        proc.wait(60)

    def test_the_picture_is_shared_with_the_x_server_and_a_resize_keeps_no_heap_room(self):
        proc, window, frames = self.window_at_1360_by_840(self.env)
        picture_kb = 1360 * 840 * 4 // 1024
        until(lambda: any(kb >= picture_kb for kb in shared_mappings_kb(proc.pid)), 30,
              f"a shared mapping of the window's picture ({picture_kb} KB): {shared_mappings_kb(proc.pid)}")
        time.sleep(2)  # the window settled: what its opening makes is made
        before = status_kb(proc.pid, "RssAnon")
        # Smaller step by step and back: each size of the way back is a new picture.
        sizes = [(1360 - 16 * i, 840 - 8 * i) for i in range(1, 21)]
        for width, height in sizes + sizes[-2::-1] + [(1360, 840)]:
            drawn = frames[0]
            self.x.xdotool("windowsize", str(window), str(width), str(height))
            until(lambda: frames[0] > drawn, 60, f"a frame at {width} × {height}")
        time.sleep(1)
        grown_kb = status_kb(proc.pid, "RssAnon") - before
        # The sanitizer's allocator keeps every freed block aside for a while.
        if not sanitized(proc.pid):
            # Room kept for pictures in the heap would be a screen's picture (7.5 MB here).
            self.assertLess(grown_kb, 3 * 1024)
        proc.terminate()
        proc.wait(60)


if __name__ == "__main__":
    main()
