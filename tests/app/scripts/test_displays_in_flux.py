"""The real program under a private X server while its displays change
under the pointer and the pipe: the second display opened and closed with a
new tab in it, fast, and the folder changed while the list is being clicked.
The program stays running, and (as every script test checks) its QML prints
nothing on its error output. Read through AT-SPI on a private D-Bus session,
whose readers keep more of the window's parts alive than a bare run."""
import os
import threading
import time

from apptest import AccessTest, main_on_a_private_bus, until


class DisplaysInFlux(AccessTest):
    def setUp(self):
        super().setUp()
        self.folders = []
        for name in ("one", "two"):
            folder = self.home.path("home", name)
            os.makedirs(os.path.join(folder, "inside"))
            for i in range(40):
                with open(os.path.join(folder, f"{name} {i:02}.txt"), "w") as f:
                    f.write(name)
            self.folders.append(folder)

    def start(self):
        proc = self.home.start_ready(self.folders[0], env=self.env)
        self.find_app()
        self.focus_main_window()
        return proc

    def running(self, proc, what):
        self.assertEqual(self.send("path").returncode, 0, what)
        self.assertIsNone(proc.poll(), what)

    def test_the_second_display_opened_and_closed_with_a_new_tab(self):
        proc = self.start()
        for _ in range(3):
            for command in ("dual", "tab.new", "dual"):
                self.assertEqual(self.send("run", command).returncode, 0, command)
                time.sleep(0.7)
            self.running(proc, "after the second display came and went")
        self.home.stop(proc)

    def test_a_folder_change_while_the_list_is_clicked(self):
        proc = self.start()
        row = self.extents(self.named("one 03.txt"))
        x, y = row.x + row.width // 4, row.y + row.height // 2
        done = threading.Event()

        def change_folders():
            turn = 0
            while not done.is_set():
                self.send("go", self.folders[turn % 2])
                turn += 1
        changer = threading.Thread(target=change_folders)
        changer.start()
        try:
            self.x.xdotool("mousemove", "--sync", str(x), str(y))
            end = time.monotonic() + 8
            while time.monotonic() < end:
                # Presses, double clicks (which open the row), a drag and a right click.
                self.x.xdotool("click", "--repeat", "2", "--delay", "40", "1")
                self.x.xdotool("mousedown", "1", "mousemove", str(x + 30), str(y + 40), "mouseup", "1",
                               "mousemove", str(x), str(y))
                self.x.xdotool("click", "3", "key", "Escape")
        finally:
            done.set()
            changer.join(60)
        self.running(proc, "after the clicks")
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
