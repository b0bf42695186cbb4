"""The keyboard stays where the user sees it, in the real window under a
private X server driven by keys alone (the pointer parked outside it) and read
through AT-SPI: a card that opens on its button (Delete permanently, the
Properties' Close) draws that button's ring at once; the Customize band opened
from the palette takes the keyboard, is a stop of the Tab cycle and closes on
Escape with the keyboard back in the list, and with Find open beside it the
lists keep their room and the keyboard stays on screen; Escape in a submenu
goes back to the menu it came from; the tool's key while its band shows puts
the keyboard in its field; Escape in the path box gives the keyboard back to
what had it before (the tree). ORV_SHOTS names a folder for pictures of the
band and the card in English and German."""
import os
import shutil
import subprocess
import xml.etree.ElementTree as ET

from apptest import SOURCE, MenuTest, catalog_text, main_on_a_private_bus, until


def markup_text(tag, context, source):
    """The translation of a text of the markup (its catalog src/ui/i18n/orvanel_ui_<tag>.ts)."""
    tree = ET.parse(os.path.join(SOURCE, "src", "ui", "i18n", f"orvanel_ui_{tag}.ts"))
    for ctx in tree.getroot():
        if ctx.findtext("name") == context:
            for m in ctx.findall("message"):
                if m.findtext("source") == source and m.findtext("translation"):
                    return m.findtext("translation")
    return source


class KeysSeen(MenuTest):
    tools = ("import", "convert")

    def start(self, *args, lang=None):
        if lang:
            self.env["ORVANEL_LANG"] = lang
        proc = self.home.start_ready(self.work, *args, env=self.env)
        self.find_app()
        self.window = self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        self.keyboard("the file list", self.in_list)
        return proc

    def screen(self, name="screen.png"):
        png = self.home.path(name)
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)
        return png

    def keep_shot(self, png, name):
        shots = os.environ.get("ORV_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            shutil.copy(png, os.path.join(shots, name))

    def ring_share(self, png, box):
        """How much of a dark line runs 1 to 4 px above the box's top edge: a focus ring of the
        text colour lies just outside the control, where the card is light."""
        left, top_y = box.x - 6, box.y - 6
        out = subprocess.run(["convert", png, "-crop", f"{box.width + 12}x{box.height + 12}+{left}+{top_y}", "+repage",
                              "-colorspace", "Gray", "txt:-"], capture_output=True, text=True,
                             check=True).stdout.splitlines()[1:]
        xs = range(box.x + 8, box.x + box.width - 8)
        lines = {box.y - d: [0, 0] for d in range(1, 5)}
        for line in out:
            at, _, rest = line.partition(":")
            x, y = (int(v) for v in at.split(","))
            x, y = x + left, y + top_y
            if y in lines and x in xs:
                grey = rest.split("(")[1].split(")")[0].split(",")[0]
                value = float(grey.rstrip("%")) * (2.55 if grey.endswith("%") else 1)
                lines[y][0] += value < 110
                lines[y][1] += 1
        share = {y: dark / max(1, seen) for y, (dark, seen) in lines.items()}
        return max(share[box.y - d] for d in range(1, 5))

    def assert_ringed(self, button, what, shot=None):
        box = self.extents(button)
        png = self.screen()
        if shot:
            self.keep_shot(png, shot)
        self.assertGreater(self.ring_share(png, box), 0.8, f"no focus ring drawn around {what} at {box}")

    # ---- the ring of the button a card opens on ----

    def card_rings(self, lang, delete_text, close_text):
        a = self.pyatspi
        proc = self.start(lang=lang)
        self.type("a")
        until(lambda: self.selected_names() == ["a.txt"], 20, "a.txt selected")
        self.key("shift+Delete")
        button = self.keyboard("the card's Delete permanently", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON
                               and n.name == delete_text)
        self.assert_ringed(button, delete_text, f"delete-permanently-{lang}.png")
        self.key("Escape")
        self.keyboard("the list after the card", self.in_list)
        self.assertTrue(os.path.exists(os.path.join(self.work, "a.txt")))
        self.key("alt+Return")
        button = self.keyboard("the Properties' Close", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON
                               and n.name == close_text)
        self.assert_ringed(button, close_text)
        self.key("Escape")
        self.keyboard("the list after Properties", self.in_list)
        self.home.stop(proc)

    def test_a_card_shows_the_ring_of_the_button_it_opens_on(self):
        self.card_rings("en", "Delete permanently", "Close")

    def test_a_card_shows_the_ring_of_the_button_it_opens_on_in_german(self):
        self.card_rings("de", catalog_text("de", "Delete permanently"), markup_text("de", "PropertiesCard", "Close"))

    # ---- the Customize band ----

    def palette(self, command):
        a = self.pyatspi
        self.key("ctrl+shift+p")
        self.keyboard("the palette's field", lambda n: n.getRole() == a.ROLE_TEXT)
        self.type(command)
        self.matching(lambda n: n.name == command and n.getRole() != a.ROLE_TEXT
                      and n.getState().contains(a.STATE_SHOWING), f"the palette's row {command!r}")
        self.key("Return")

    def band(self, name="Customize"):
        a = self.pyatspi
        return self.matching(lambda n: n.getRole() == a.ROLE_PANEL and n.name == name
                             and n.getState().contains(a.STATE_SHOWING), f"the {name} band")

    def band_gone(self, name="Customize"):
        a = self.pyatspi
        until(lambda: self.all_matching(lambda n: n.getRole() == a.ROLE_PANEL and n.name == name
                                        and n.getState().contains(a.STATE_SHOWING)) == [], 30, f"the {name} band gone")

    def customize_band(self, lang="en", command="Customize", title="Customize"):
        a = self.pyatspi
        proc = self.start(lang=lang)
        self.palette(command)
        band = self.band(title)
        # The band has the keyboard, on its page's tab.
        held = self.keyboard("a control of the band", lambda n: self.inside(n, self.extents(band)))
        self.assertEqual(held.getRole(), a.ROLE_PUSH_BUTTON)
        self.assert_ringed(held, held.name, f"customize-{lang}.png")
        return proc, band

    def test_the_customize_band_takes_the_keyboard_tab_reaches_it_escape_closes_it(self):
        a = self.pyatspi
        proc, band = self.customize_band()
        # Escape closes it; the list has the keyboard again.
        self.key("Escape")
        self.band_gone()
        self.keyboard("the list after the band", self.in_list)
        # Opened again, back to the list by Tab; then Tab comes round into the band.
        self.palette("Customize")
        band = self.band()
        self.keyboard("the band's tab", lambda n: self.inside(n, self.extents(band)))
        self.tab_until(lambda n: self.in_list(n), "the list")
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and self.inside(n, self.extents(band)),
                       "a control of the band")
        self.key("Escape")
        self.band_gone()
        self.keyboard("the list after the band again", self.in_list)
        self.home.stop(proc)

    def test_the_customize_band_in_german(self):
        proc, _ = self.customize_band("de", catalog_text("de", "Customize"), markup_text("de", "CustomizeDialog", "Customize"))
        self.home.stop(proc)

    def test_find_beside_the_customize_band_keeps_the_lists_and_the_keyboard_on_screen(self):
        a = self.pyatspi
        proc = self.start()
        self.palette("Customize")
        self.band()
        self.key("ctrl+f")
        find = self.band("Find")
        field = self.keyboard("Find's field", lambda n: n.getRole() == a.ROLE_TEXT and self.inside(n, self.extents(find)))
        frame = self.extents(self.app.getChildAtIndex(0))
        self.assertTrue(self.inside(field, frame), "Find's field off the window")
        # The list keeps room for rows.
        lst = self.matching(lambda n: n.getRole() == a.ROLE_LIST and n.name == "work"
                            and n.getState().contains(a.STATE_SHOWING), "the list")
        self.assertGreaterEqual(self.extents(lst).height, 120)
        self.keep_shot(self.screen(), "customize-and-find.png")
        # Find's results: the keyboard on their list, shown in the window with room for rows.
        self.key("ctrl+a")
        self.type("*.txt")
        until(lambda: field.queryText().getText(0, -1) == "*.txt", 20, "the name typed into Find's field")
        self.key("Return")
        held = self.keyboard("the results", lambda n: n.getRole() == a.ROLE_LIST and n.name == "Find results", 60)
        self.assertTrue(self.inside(held, frame), f"the results off the window: {self.extents(held)}")
        self.assertGreaterEqual(self.extents(held).height, 120)
        self.home.stop(proc)

    def band_controls(self, band):
        """The band's controls on screen (buttons, fields, lists, texts) with their extents; what is
        inside a control (a list's rows, a button's label) is part of it."""
        a = self.pyatspi
        roles = {a.ROLE_PUSH_BUTTON, a.ROLE_TOGGLE_BUTTON, a.ROLE_CHECK_BOX, a.ROLE_RADIO_BUTTON, a.ROLE_COMBO_BOX,
                 a.ROLE_LIST, a.ROLE_TREE, a.ROLE_TABLE, a.ROLE_TEXT, a.ROLE_ENTRY, a.ROLE_LABEL, a.ROLE_PAGE_TAB,
                 a.ROLE_HEADING, getattr(a, "ROLE_STATIC", a.ROLE_LABEL)}
        found = []

        def walk(node):
            for i in range(node.childCount):
                c = node.getChildAtIndex(i)
                if c is None or not c.getState().contains(a.STATE_SHOWING):
                    continue
                if c.getRole() in roles:
                    e = self.extents(c)
                    if e.width > 0 and e.height > 0:
                        found.append((f"{c.getRoleName()} {c.name!r}", (e.x, e.y, e.width, e.height), c.name))
                    continue
                walk(c)
        walk(band)
        return found

    def overlaps(self, controls):
        """The pairs of controls whose boxes share some area; a control's own label (its name, drawn
        on it) is none."""
        def share(p, q):
            (x, y, w, h), (u, v, m, n) = p, q
            return min(x + w, u + m) > max(x, u) and min(y + h, v + n) > max(y, v)

        def within(p, q):
            (x, y, w, h), (u, v, m, n) = p, q
            return x >= u and y >= v and x + w <= u + m and y + h <= v + n

        def own_label(c, d):
            return c[2] == d[2] and (within(c[1], d[1]) or within(d[1], c[1]))
        return [(c[0], c[1], d[0], d[1]) for i, c in enumerate(controls) for d in controls[i + 1:]
                if share(c[1], d[1]) and not own_label(c, d)]

    def customize_beside_find_lays_out(self, lang):
        """Customize opened from the palette, then Find beside it: the band at its least height, and no
        two of its controls (on the page it opens on) overlap."""
        a = self.pyatspi
        proc = self.start(lang=lang)
        command = "Customize" if lang == "en" else catalog_text(lang, "Customize")
        title = "Customize" if lang == "en" else markup_text(lang, "CustomizeDialog", "Customize")
        self.palette(command)
        band = self.band(title)
        self.key("ctrl+f")
        find_title = "Find" if lang == "en" else markup_text(lang, "ToolPanelColumn", "Find")
        self.matching(lambda n: n.getRole() == a.ROLE_PANEL and n.getState().contains(a.STATE_SHOWING)
                      and n.name == find_title, "the Find band")
        # The band gives up height down to its least; its controls settle there.
        until(lambda: self.extents(band).height <= 176, 30, "the Customize band at its least")
        self.keep_shot(self.screen(f"customize-least-{lang}.png"), f"customize-least-{lang}.png")
        controls = until(lambda: (lambda c: c if len(c) > 5 else None)(self.band_controls(band)), 30,
                         "the band's controls")
        over = self.overlaps(controls)
        self.assertEqual(over, [], "\n".join([f"band {self.extents(band)}"] + [str(o) for o in over]))
        # The file list keeps its room.
        lst = self.matching(lambda n: n.getRole() == a.ROLE_LIST and n.name == "work"
                            and n.getState().contains(a.STATE_SHOWING), "the list")
        self.assertGreaterEqual(self.extents(lst).height, 120)
        self.home.stop(proc)

    def test_the_customize_band_at_its_least_beside_find_has_no_control_over_another(self):
        self.customize_beside_find_lays_out("en")

    def test_the_customize_band_at_its_least_beside_find_has_no_control_over_another_in_german(self):
        self.customize_beside_find_lays_out("de")

    # ---- Escape and the tool's key go back one step ----

    def lit_menu_has(self, name):
        rows = self.menu_rows() or []
        return any(r is not None and r.name == name for r in rows)

    def test_escape_in_a_submenu_goes_back_to_its_menu(self):
        proc = self.start()
        self.type("a")
        until(lambda: self.selected_names() == ["a.txt"], 20, "a.txt selected")
        self.key("shift+F10")
        self.opened_menu("Open with")
        self.down_to("Open with")
        self.key("Right")
        until(lambda: not self.lit_menu_has("Open with") and self.menu_rows(), 20, "the submenu")
        self.key("Escape")
        until(lambda: self.lit_menu_has("Open with"), 20, "the item menu back after Escape")
        self.assertEqual(self.lit_once_read(20), "Open with")
        self.key("Escape")
        until(lambda: self.menu_rows() is None, 20, "no menu")
        self.keyboard("the list after the menus", self.in_list)
        self.home.stop(proc)

    def test_ctrl_f_puts_the_keyboard_in_finds_field_from_a_button_of_its_band(self):
        a = self.pyatspi
        proc = self.start()
        self.key("ctrl+f")
        band = self.band("Find")
        self.keyboard("Find's field", lambda n: n.getRole() == a.ROLE_TEXT)
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and self.inside(n, self.extents(band)),
                       "a button of the Find band")
        self.key("ctrl+f")
        self.keyboard("Find's field again", lambda n: n.getRole() == a.ROLE_TEXT and self.inside(n, self.extents(band)))
        self.home.stop(proc)

    def test_escape_in_the_path_box_gives_the_keyboard_back_to_the_tree(self):
        a = self.pyatspi
        proc = self.start()
        self.matching(lambda n: n.getRole() == a.ROLE_TREE and n.name == "Folders"
                      and n.getState().contains(a.STATE_SHOWING), "the tree")
        self.tab_until(lambda n: n.getRole() == a.ROLE_TREE or (n.getRole() in (a.ROLE_TREE_ITEM, a.ROLE_TABLE_CELL)),
                       "the tree")
        self.key("ctrl+l")
        self.keyboard("the path box", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Path")
        self.key("Escape")
        self.keyboard("the tree again", lambda n: n.getRole() in (a.ROLE_TREE, a.ROLE_TREE_ITEM, a.ROLE_TABLE_CELL))
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
