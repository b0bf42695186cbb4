"""What assistive technology hears of moves the keyboard makes without
leaving its control, in the real window under a private X server read
through AT-SPI: Down and Up through the palette's results tell the result
now current from the field that keeps the keyboard; the toolbar's toggles
(Tree, Dual) tell their on/off state and its change; the window tells that
it became active."""
import os

from apptest import AccessTest, main_on_a_private_bus, until


class MovesTold(AccessTest):
    screen_size = "1400x900"

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        os.makedirs(self.work)
        with open(os.path.join(self.work, "a.txt"), "w") as f:
            f.write("a")

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def start(self):
        self.listen(*self.FOCUS_EVENTS, "window:activate", "object:state-changed:checked")
        # The rows active-descendant events name, read as they come.
        self.currents = []

        def current(event):
            if event.type == "object:active-descendant-changed":
                try:
                    self.currents.append(event.any_data.name)
                except Exception:
                    self.currents.append(None)
        self._current_listener = current
        self.pyatspi.Registry.registerEventListener(current, "object:active-descendant-changed")
        self.home.start_ready(self.work, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        a = self.pyatspi
        until(lambda: any(n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()), 30,
              "the file list with the keyboard")

    def test_moving_through_the_palettes_results_is_told(self):
        a = self.pyatspi
        self.start()
        self.key("ctrl+shift+p")
        field = self.focused_text(what="the palette's field")
        self.x.xdotool("type", "--delay", "60", "pre")
        until(lambda: field.queryText().getText(0, -1) == "pre", 30, "the query typed")
        rows = lambda: [n for n in self.all_matching(lambda n: n.getRole() == a.ROLE_LIST_ITEM
                                                     and n.getState().contains(a.STATE_SHOWING)
                                                     and n.parent is not None and n.parent.name == "Find anything")]
        until(lambda: len(rows()) >= 3, 30, "three results or more")
        told = []
        for k in ("Down", "Down", "Up"):
            mark, named = len(self.heard), len(self.currents)
            self.key(k)
            selected = until(lambda: [r.name for r in rows() if r.getState().contains(a.STATE_SELECTED)] or None,
                             30, "a selected result")
            e = self.heard_event(lambda e: e.type == "object:active-descendant-changed" and e.role == a.ROLE_TEXT
                                 and e.name == field.name, f"the result told after {k}", 30, mark)
            # The event names the row now current.
            self.pump()
            self.assertIn(selected[0], self.currents[named:], e)
            told.append(selected[0])
            # The field keeps the keyboard.
            self.assertTrue(field.getState().contains(a.STATE_FOCUSED))
        self.assertEqual(told[0], told[2])
        self.assertNotEqual(told[0], told[1])
        self.key("Escape")

    def test_the_toolbar_toggles_tell_their_state_and_the_window_its_activation(self):
        a = self.pyatspi
        self.start()
        self.heard_event(lambda e: e.type == "window:activate" and e.role == a.ROLE_FRAME, "the window activated", 30)

        def toggle(name):
            return self.matching(lambda n: n.name == name and n.getRole() in (a.ROLE_PUSH_BUTTON, a.ROLE_TOGGLE_BUTTON)
                                 and n.getState().contains(a.STATE_SHOWING), f"the toolbar's {name}")
        for name, keys in (("Dual", ("F6",)), ("Tree", ("F8",))):
            button = toggle(name)
            self.assertTrue(button.getState().contains(a.STATE_CHECKABLE), name)
            was = button.getState().contains(a.STATE_CHECKED)
            for step in (1, 2):
                mark = len(self.heard)
                self.key(*keys)
                want = was != (step == 1)
                self.heard_event(lambda e: e.type == "object:state-changed:checked" and e.name == name
                                 and e.detail1 == int(want), f"{name} told {'on' if want else 'off'}", 30, mark)
                until(lambda: toggle(name).getState().contains(a.STATE_CHECKED) == want, 30, f"{name} read")


if __name__ == "__main__":
    main_on_a_private_bus()
