"""Customize in the real program under a private X server: the band opened by
`--send run customize`, read through AT-SPI; a toolbar made with "New…" and a
command dragged onto it with the mouse (xdotool); a toolbar button dragged off
the toolbars, with and without Ctrl; a command released over the band after
crossing a toolbar; and a user command whose program is a recording script,
run from a toolbar on a file whose name holds a placeholder. The store's
"customize" row is read with sqlite3 and Python's json module."""
import json
import os
import re
import stat
import subprocess
import time

from apptest import AccessTest, main_on_a_private_bus, sqlite, until


class CustomizeInTheWindow(AccessTest):
    tools = ("sqlite3", "convert", "import")

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "x {folder} y.txt"), "w") as f:
            f.write("x")

    def stored(self):
        text = sqlite(self.db, "SELECT value FROM settings WHERE key = 'customize'")
        return json.loads(text) if text else None

    def toolbar(self, name):
        stored = self.stored()
        for bar in (stored or {}).get("toolbars", []):
            if bar["name"] == name:
                return bar
        return None

    def commands_of(self, name):
        bar = self.toolbar(name)
        if bar is None:
            return None
        return [i if isinstance(i, str) else i["Button"]["command"] if "Button" in i else "menu:" + i["Menu"]["label"]
                for i in bar["items"]]

    def app_rows(self, box):
        """The rows of the command list (named "Command ...") inside the box."""
        a = self.pyatspi
        found = []

        def walk(n):
            for i in range(n.childCount):
                c = n.getChildAtIndex(i)
                if c is None:
                    continue
                if c.getRole() == a.ROLE_LIST_ITEM and c.name.startswith("Command ") and self.inside(c, box):
                    found.append(c)
                walk(c)
        walk(self.app)
        return sorted(found, key=lambda n: self.extents(n).y)

    def centre(self, node):
        e = self.extents(node)
        return e.x + e.width // 2, e.y + e.height // 2

    def pixel(self, image, x, y):
        """The colour of the screen picture `image` at (x, y), as (r, g, b)."""
        out = subprocess.run(["convert", image, "-format", f"%[pixel:p{{{x},{y}}}]", "info:"], capture_output=True,
                             text=True, check=True).stdout
        return tuple(int(float(v)) for v in re.findall(r"[0-9.]+", out)[:3])

    def screen(self):
        image = self.home.path("tmp", f"screen{time.monotonic_ns()}.png")
        subprocess.run(["import", "-window", "root", image], env=self.display_env(), check=True)
        return image

    def near(self, a, b, slack):
        return all(abs(x - y) <= slack for x, y in zip(a, b))

    def drag(self, start, end, ctrl=False, via=None, during=None):
        """Presses at `start`, moves in steps (through `via` when given) and releases at `end`;
        `during` runs before the release."""
        self.x.xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
        if ctrl:
            self.x.xdotool("keydown", "ctrl")
        self.x.xdotool("mousedown", "1")
        points = [via, end] if via else [end]
        x, y = start
        for tx, ty in points:
            for k in range(1, 11):
                self.x.xdotool("mousemove", str(x + (tx - x) * k // 10), str(y + (ty - y) * k // 10))
                time.sleep(0.03)
            x, y = tx, ty
        self.x.xdotool("mousemove", "--sync", str(end[0]), str(end[1]))
        if during:
            during()
        self.x.xdotool("mouseup", "1")
        if ctrl:
            self.x.xdotool("keyup", "ctrl")

    def test_toolbars_page_and_drags(self):
        a = self.pyatspi
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.assertEqual(self.send("run", "customize").returncode, 0)
        band = self.node(a.ROLE_PANEL, "Customize")
        box = self.extents(band)
        self.node(a.ROLE_PUSH_BUTTON, "Toolbars", box)
        main = self.node(a.ROLE_LIST_ITEM, "Toolbar Main", box)
        self.assertTrue(main.getState().contains(a.STATE_SELECTED))
        self.assertTrue(self.node(a.ROLE_CHECK_BOX, "Show Main", box).getState().contains(a.STATE_CHECKED))
        # "Find a command" with "copy": the built-in commands that hold it, in the table's order.
        self.click(self.node(a.ROLE_TEXT, "Find a command", box))
        self.x.xdotool("type", "--delay", "40", "copy")
        copy_row = self.node(a.ROLE_LIST_ITEM, "Command Copy", box)
        rows = until(lambda: [n.name for n in self.app_rows(box)] if len(self.app_rows(box)) == 3 else None, 20,
                     "three commands listed")
        self.assertEqual(rows, ["Command Copy special", "Command Copy to the other display", "Command Copy"])

        # "New…" asks for a name; "Work" makes an empty toolbar under the others.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "New…", box))
        question = self.node(a.ROLE_DIALOG, "New toolbar")
        self.focused_text(what="the name box", within=self.extents(question))
        self.x.xdotool("type", "--delay", "40", "Work")
        self.x.xdotool("key", "Return")
        until(lambda: self.toolbar("Work") is not None, 30, "the toolbar Work stored")
        work = self.node(a.ROLE_TOOL_BAR, "Toolbar Work")
        self.assertEqual(self.extents(work).height, 44)

        # "Copy" dragged from the command list onto the empty toolbar (every edit refills the lists).
        copy_row = self.node(a.ROLE_LIST_ITEM, "Command Copy", box)
        done = self.extents(self.node(a.ROLE_PUSH_BUTTON, "Done", box))
        w = self.extents(work)
        target = self.centre(work)

        def look():
            # The label 12 px right of and 10 px below the pointer, in the accent (at 90 %); the
            # 2-px accent line at the only gap of the empty toolbar, 8 px in from its left.
            def drawn():
                image = self.screen()
                accent = self.pixel(image, done.x + 4, done.y + done.height // 2)
                label = self.pixel(image, target[0] + 12 + 3, target[1] + 10 + 12)
                line = self.pixel(image, w.x + 8, w.y + 22)
                return self.near(label, accent, 40) and self.near(line, accent, 10)
            until(drawn, 20, "the drag label and the drop line drawn")
        self.drag(self.centre(copy_row), target, during=look)
        until(lambda: self.commands_of("Work") == ["copy"], 30, "Copy on the toolbar Work")

        # A command released over the band after crossing a toolbar changes nothing.
        before = self.stored()
        copy_row = self.node(a.ROLE_LIST_ITEM, "Command Copy", box)
        wx, wy = self.centre(self.node(a.ROLE_TOOL_BAR, "Toolbar Work"))
        self.drag(self.centre(copy_row), (box.x + 300, box.y + 150), via=(wx + 200, wy))
        time.sleep(1)
        self.assertEqual(self.stored(), before)

        # A button of Main dragged off the toolbars goes; with Ctrl held it stays.
        main_bar = self.node(a.ROLE_TOOL_BAR, "Toolbar Main")
        mb = self.extents(main_bar)
        first = self.commands_of("Main")[0]
        off = (mb.x + 400, mb.y + 300)
        self.drag((mb.x + 8 + 14, mb.y + 22), off, ctrl=True)
        time.sleep(1)
        self.assertEqual(self.commands_of("Main")[0], first)
        self.drag((mb.x + 8 + 14, mb.y + 22), off)
        until(lambda: self.commands_of("Main")[0] != first, 30, "the first button of Main gone")
        self.assertEqual(len(self.commands_of("Main")), 22)

        # "Done" closes the band.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Done", box))
        until(lambda: not band.getState().contains(a.STATE_SHOWING), 20, "the band closed")

    def test_a_user_command_runs_its_program_with_one_argument(self):
        a = self.pyatspi
        record = self.home.path("home", "argv.txt")
        script = self.home.path("home", "record.sh")
        with open(script, "w") as f:
            f.write('#!/bin/sh\nfor a in "$@"; do printf "%s\\n" "$a"; done > ' + record + "\n")
        os.chmod(script, os.stat(script).st_mode | stat.S_IEXEC)
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.assertEqual(self.send("run", "customize").returncode, 0)
        band = self.node(a.ROLE_PANEL, "Customize")
        box = self.extents(band)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Commands", box))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "New", box))
        self.assertTrue(self.node(a.ROLE_PUSH_BUTTON, "A program", box).getState().contains(a.STATE_CHECKED))
        self.node(a.ROLE_TEXT, "Arguments", box)

        self.click(self.node(a.ROLE_PUSH_BUTTON, "Save", box))
        self.node(a.ROLE_LABEL, "Type a label for the command.", box)
        self.click(self.node(a.ROLE_TEXT, "Label", box))
        self.x.xdotool("type", "--delay", "30", "Record")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Save", box))
        self.node(a.ROLE_LABEL, "Choose the program it runs.", box)
        self.click(self.node(a.ROLE_TEXT, "Program", box))
        self.x.xdotool("type", "--delay", "20", script)
        self.click(self.node(a.ROLE_TEXT, "Arguments", box))
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "30", "{file}")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Save", box))
        until(lambda: len((self.stored() or {}).get("commands", [])) == 1, 30, "the command stored")
        command = self.stored()["commands"][0]
        self.assertEqual(command["label"], "Record")
        self.assertEqual(command["action"]["Run"]["args"], "{file}")
        self.node(a.ROLE_LIST_ITEM, "Your command Record", box)

        # On the Toolbars page it ends the command list; dragged onto Main it runs on the file.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Toolbars", box))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Separator", box))
        until(lambda: self.commands_of("Main")[-1] == "Separator", 30, "the separator on Main")
        search = self.node(a.ROLE_TEXT, "Find a command", box)
        self.click(search)
        self.x.xdotool("type", "--delay", "40", "record")
        row = self.node(a.ROLE_LIST_ITEM, "Command Record", box)
        mb = self.extents(self.node(a.ROLE_TOOL_BAR, "Toolbar Main"))
        self.drag(self.centre(row), (mb.x + mb.width - 20, mb.y + 22))
        until(lambda: "user:" + command["id"] in self.commands_of("Main"), 30, "the command on Main")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Done", box))
        until(lambda: not band.getState().contains(a.STATE_SHOWING), 20, "the band closed")

        name = self.node(a.ROLE_LABEL, "x {folder} y.txt")
        self.click(name)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Record"))
        def recorded():
            if not os.path.exists(record):
                return None
            with open(record) as f:
                return f.read()
        until(recorded, 30, "the script run")
        with open(record) as f:
            self.assertEqual(f.read().splitlines(), [os.path.join(self.folder, "x {folder} y.txt")])


if __name__ == "__main__":
    main_on_a_private_bus()
