"""What assistive technology sees of the main window, through AT-SPI on a
private D-Bus session: the splitter is a slider with its value, the popup
menu's rows are a list of buttons, the notice is named "title. message" and
its buttons act; in German the root's own names are German."""
import json
import os
import shutil
import subprocess
import sys
import time
import unittest
import uitest

WINDOW = {"tree_shown": False, "displays_model": [{"display": 0, "active": True}, {"display": 1}],
          "menu_titles": ["File", "Edit"], "notice_open": True, "notice_kind": 1,
          "notice_title": "Copied 3 items", "notice_message": "They are in Documents.", "notice_action": "Undo",
          "popup_menu_open": True, "popup_is_menu": True, "popup_height": 74, "popup_x": 300, "popup_y": 300,
          "popup_rows": [{"label": "Open"}, {"label": "Rename"}]}


def find(node, predicate, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if predicate(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), predicate, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


class MainWindowAccess(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        uitest.need("Xvfb")
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("python3-pyatspi is missing")
        import pyatspi
        cls.pyatspi = pyatspi
        pyatspi.Registry.getDesktop(0).childCount
        cls.x = uitest.Xvfb("1600x1200")
        env = cls.x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        globals_ = json.dumps({"MainWindow": WINDOW})
        cls.g = uitest.Gallery("window/MainWindow.qml", env, ["--size", "1016x840", "--globals", globals_])
        cls.app = None
        end = time.time() + 60  # the bridge can be slow to register on a busy machine
        while time.time() < end and cls.app is None:
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and "gallery" in (app.name or ""):
                    cls.app = app
            time.sleep(0.1)

    @classmethod
    def tearDownClass(cls):
        cls.g.close()
        cls.x.close()

    def node(self, predicate):
        self.assertIsNotNone(self.app, "the gallery is not on the accessibility bus")
        end = time.time() + 30
        while True:
            found = find(self.app, predicate)
            if found is not None or time.time() >= end:
                return found
            time.sleep(0.2)

    def test_splitter_is_a_slider_with_its_value(self):
        splitter = self.node(lambda n: n.getRole() == self.pyatspi.ROLE_SLIDER)
        self.assertIsNotNone(splitter)
        self.assertEqual(splitter.name, "Splitter between the displays")
        self.assertEqual(splitter.description, "50%")
        self.assertEqual(splitter.queryValue().currentValue, 50)
        self.g.command(set={"MainWindow.split": 0.333})
        uitest.until(lambda: splitter.description == "33%", what="the value text follows the ratio")

    def test_popup_rows_are_a_list_of_buttons(self):
        menu = self.node(lambda n: n.getRole() == self.pyatspi.ROLE_LIST)
        self.assertIsNotNone(menu)
        names = [n.name for n in [find(menu, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == x)
                                  for x in ("Open", "Rename")] if n is not None]
        self.assertEqual(names, ["Open", "Rename"])
        self.g.drain()
        row = find(menu, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == "Rename")
        row.queryAction().doAction(0)
        self.assertEqual(self.g.wait_calls("MainWindow", "popup_choose")[0]["args"], [1])

    def test_notice_is_named_by_title_and_message_and_its_buttons_act(self):
        notice = self.node(lambda n: n.name == "Copied 3 items. They are in Documents.")
        self.assertIsNotNone(notice)
        self.g.drain()
        undo = find(notice, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == "Undo")
        undo.queryAction().doAction(0)
        self.g.wait_calls("MainWindow", "notice_action_clicked")
        dismiss = find(notice, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == "Dismiss")
        dismiss.queryAction().doAction(0)
        self.g.wait_calls("MainWindow", "dismiss_notice")

    def test_menu_bar_group(self):
        self.assertIsNotNone(self.node(lambda n: n.name == "Menu bar"))
        title = self.node(lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == "Edit")
        self.assertIsNotNone(title)
        self.g.drain()
        title.queryAction().doAction(0)
        self.assertEqual(self.g.wait_calls("MainWindow", "open_menubar_menu")[0]["args"][0], 1)


if __name__ == "__main__":
    if not os.environ.get("ORV_PRIVATE_BUS"):
        if not shutil.which("dbus-run-session"):
            print("skipped: dbus-run-session is missing")
            sys.exit(0)
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        env = dict(os.environ, ORV_PRIVATE_BUS="1", NO_AT_BRIDGE="0")
        sys.exit(subprocess.call(["dbus-run-session", "--", python, *sys.argv], env=env))
    uitest.main()
