"""What assistive technology sees of the main window, through AT-SPI on a
private D-Bus session: the splitter is a slider with its value, the popup
menu's rows and the menu bar's titles are menu items that act, and the
notice is named "title. message" and its buttons act (the root's own names in
German are read in test_main_window_texts)."""
import json
import uitest

WINDOW = {"tree_shown": False, "displays_model": [{"display": 0, "active": True}, {"display": 1}],
          "menu_titles": ["File", "Edit"], "notice_open": True, "notice_kind": 1,
          "notice_title": "Copied 3 items", "notice_message": "They are in Documents.", "notice_action": "Undo",
          "popup_menu_open": True, "popup_is_menu": True, "popup_height": 74, "popup_x": 300, "popup_y": 300,
          "popup_rows": [{"label": "Open"}, {"label": "Rename"}]}


class MainWindowAccess(uitest.GalleryUnderX):
    component = "window/MainWindow.qml"
    screen = "1600x1200"
    accessible = True

    @classmethod
    def gallery_args(cls):
        return ["--size", "1016x840", "--globals", json.dumps({"MainWindow": WINDOW})]

    def test_splitter_is_a_slider_with_its_value(self):
        splitter = self.node(lambda n: n.getRole() == self.pyatspi.ROLE_SLIDER)
        self.assertIsNotNone(splitter)
        self.assertEqual(splitter.name, "Splitter between the displays")
        self.assertEqual(splitter.description, "50%")
        self.assertEqual(splitter.queryValue().currentValue, 50)
        self.g.command(set={"MainWindow.split": 0.333})
        uitest.until(lambda: splitter.description == "33%", what="the value text follows the ratio")

    def test_popup_rows_are_a_menu_of_menu_items(self):
        button = self.pyatspi.ROLE_MENU_ITEM
        menu = self.node(lambda n: n.getRole() == self.pyatspi.ROLE_POPUP_MENU
                         and uitest.find_accessible(n, lambda m: m.getRole() == button and m.name == "Open") is not None)
        self.assertIsNotNone(menu)
        names = [n.name for n in [uitest.find_accessible(menu, lambda n: n.getRole() == button and n.name == x)
                                  for x in ("Open", "Rename")] if n is not None]
        self.assertEqual(names, ["Open", "Rename"])
        self.g.drain()
        row = uitest.find_accessible(menu, lambda n: n.getRole() == button and n.name == "Rename")
        row.queryAction().doAction(0)
        self.assertEqual(self.g.wait_calls("MainWindow", "popup_choose")[0]["args"], [1])

    def test_notice_is_named_by_title_and_message_and_its_buttons_act(self):
        notice = self.node(lambda n: n.name == "Copied 3 items. They are in Documents.")
        self.assertIsNotNone(notice)
        self.g.drain()
        undo = uitest.find_accessible(notice, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == "Undo")
        undo.queryAction().doAction(0)
        self.g.wait_calls("MainWindow", "notice_action_clicked")
        dismiss = uitest.find_accessible(notice, lambda n: n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON and n.name == "Dismiss")
        dismiss.queryAction().doAction(0)
        self.g.wait_calls("MainWindow", "dismiss_notice")

    def test_menu_bar_of_menu_items(self):
        self.assertIsNotNone(self.node(lambda n: n.getRole() == self.pyatspi.ROLE_MENU_BAR and n.name == "Menu bar"))
        title = self.node(lambda n: n.getRole() == self.pyatspi.ROLE_MENU_ITEM and n.name == "Edit")
        self.assertIsNotNone(title)
        self.g.drain()
        title.queryAction().doAction(0)
        self.assertEqual(self.g.wait_calls("MainWindow", "open_menubar_menu")[0]["args"][0], 1)


if __name__ == "__main__":
    uitest.main_on_a_private_bus()
