"""The real window drawn in software under a private X server, resized step
by step as a user drags its edge: once it has drawn at one size, the X server
maps no fresh memory for the frames of the next sizes. (Sent without shared
memory, each frame is one request of the whole picture; a server that hasn't
freed a block that large yet maps a new buffer for every frame.)"""
import threading
import time

from apptest import WindowTest, main, until
from test_window import program_windows


def minor_faults(pid):
    # Field 10 of /proc/<pid>/stat, after the command name in parentheses.
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[7])


class WindowDrawing(WindowTest):
    screen_size = "1600x1200"

    def test_resize_frames_take_no_fresh_memory_in_the_x_server(self):
        # The program logs each frame it draws: the first one at the new size is waited for.
        proc = self.home.start_ready(env=dict(self.env, QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true"))
        frames = [0]

        def count_frames():
            for line in proc.stderr:
                if "Frame rendered with" in line or "[render thread" in line:
                    frames[0] += 1
        threading.Thread(target=count_frames, daemon=True).start()
        window = until(lambda: program_windows(self.x.display), 30, "the window")[0]
        until(lambda: frames[0] > 0, 60, "the first frame")
        drawn = frames[0]
        self.x.xdotool("windowsize", str(window), "1360", "840")
        until(lambda: frames[0] > drawn, 60, "a frame at 1360 × 840")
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


if __name__ == "__main__":
    main()
