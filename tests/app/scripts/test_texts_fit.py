"""Texts of the real window that fit, in English, German and Japanese, read
through AT-SPI on a private D-Bus session under a private X server.

The program itself says which of its shown texts are drawn shorter than
they are (the pipe's "cut-texts": a text elided with "…" or cut off at the
edge of what clips it, with the width it is drawn in and the width its text
takes). At the window's first size every row of every menu of the menu bar,
of their submenus, of a file's menu and of the tab menu is drawn whole: a
menu is as wide as its widest row."""
import os

import apptest
from apptest import AccessTest, main_on_a_private_bus, sqlite, until
import uitest

# The rows that open a menu, by their English label; in the other languages
# the row at the same place of the same menu opens it.
SUBMENU_ROWS = {"New", "Copy special", "Custom properties", "Toolbars", "Window styles", "Layouts",
                "View and sorting", "Group by", "Flat view", "Run as administrator", "Language", "Open with",
                "Label…", "Make a link…"}


class WindowTexts(AccessTest):
    """The program on a folder "work" (a.txt, b.txt, sub) in a language of its own at each start."""
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.a = self.pyatspi
        self.work = self.home.path("home", "work")
        os.makedirs(os.path.join(self.work, "sub"))
        for name in ("a.txt", "b.txt"):
            with open(os.path.join(self.work, name), "w") as f:
                f.write(name)
        self.proc = None

    def start_in(self, tag, **extra):
        if self.proc:
            self.home.stop(self.proc)
        env = dict(self.env, ORVANEL_LANG=tag, **extra)
        for name in [k for k, v in env.items() if v is None]:
            del env[name]
        self.lang_env = env
        self.proc = self.home.start_ready(self.work, env=env)
        self.app = until(lambda: self.app_of(self.proc.pid), 60, "the program on the accessibility bus")
        until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and n.name == "a.txt"), 60,
              "the folder listed")
        self.focus_main_window()

    def app_of(self, pid):
        return uitest.application_on_the_bus(self.a, "orvanel", pid)

    def find(self, predicate):
        return uitest.find_accessible(self.app, predicate)

    def all_nodes(self, predicate, node=None):
        """Every node under `node` (the program when none) that `predicate` accepts."""
        found = []

        def walk(n, depth=0):
            if n is None or depth > 40:
                return
            try:
                if predicate(n):
                    found.append(n)
                for i in range(n.childCount):
                    walk(n.getChildAtIndex(i), depth + 1)
            except Exception:
                return
        walk(node if node is not None else self.app)
        return found

    def cut_texts(self, within=""):
        """The texts the window draws shorter than they are: (kind, drawn width, text width, text), those
        inside the part named `within` when given."""
        done = self.home.run("--send", "cut-texts", env=self.lang_env)
        self.assertEqual(done.returncode, 0, done.stderr)
        out = []
        for line in done.stdout.splitlines():
            kind, shown, needed, where, text = line.split("\t", 4)
            if within in where.split("/") or not within:
                out.append((kind, float(shown), float(needed), text))
        return out

    def press(self, node, button=1):
        e = self.extents(node)
        self.x.xdotool("mousemove", "--sync", str(e.x + e.width // 2), str(e.y + e.height // 2), "click",
                       str(button))

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", k)

    # ---- the popup menu ----

    def popup_rows(self):
        """The rows of the popup menu on screen (label, node), or None."""
        menu = self.find(lambda n: n.getRole() == self.a.ROLE_POPUP_MENU and n.getState().contains(self.a.STATE_SHOWING)
                         and any(n.getChildAtIndex(i) is not None and
                                 n.getChildAtIndex(i).getRole() == self.a.ROLE_MENU_ITEM
                                 for i in range(min(n.childCount, 3))))
        if menu is None:
            return None
        rows = []
        for i in range(menu.childCount):
            r = menu.getChildAtIndex(i)
            if r is not None and r.getRole() == self.a.ROLE_MENU_ITEM:
                rows.append((r.name, r))
        return rows or None

    def wait_menu(self, other_than=None, what="a menu"):
        def shown():
            rows = self.popup_rows()
            if rows and (other_than is None or [n for n, _ in rows] != [n for n, _ in other_than]):
                return rows
            return None
        return until(shown, 30, what)

    def close_menus(self):
        """Escape until no menu shows: from a submenu each goes back to its menu, the last one closes it."""
        for _ in range(4):
            rows = self.popup_rows()
            if rows is None:
                return
            names = [n for n, _ in rows]
            self.key("Escape")
            until(lambda: (lambda now: now is None or [n for n, _ in now] != names)(self.popup_rows()), 10,
                  "the menu closed or back to the one before")
        until(lambda: self.popup_rows() is None, 10, "the menu closed")

    def menu_titles(self):
        """The menu bar's titles, left to right: the menu bar's items along the window's top."""
        buttons = []

        def walk(n, depth=0):
            if n is None or depth > 6:
                return
            for i in range(n.childCount):
                c = n.getChildAtIndex(i)
                if c is None:
                    continue
                if c.getRole() == self.a.ROLE_MENU_ITEM and c.getState().contains(self.a.STATE_SHOWING):
                    e = self.extents(c)
                    if e.y < 30 + self.top():
                        buttons.append((e.x, c))
                walk(c, depth + 1)
        walk(self.app)
        return [c for _, c in sorted(buttons, key=lambda b: b[0])][:6]

    def top(self):
        frame = next(self.app.getChildAtIndex(i) for i in range(self.app.childCount)
                     if self.app.getChildAtIndex(i).getRole() == self.a.ROLE_FRAME)
        return self.extents(frame).y

    def file_label(self, name):
        item = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and n.name == name
                                       and n.getState().contains(self.a.STATE_SHOWING)), 30, f"the row of {name}")
        return uitest.find_accessible(item, lambda n: n.getRole() == self.a.ROLE_LABEL and n.name == name) or item

    def tab(self):
        return until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_PAGE_TAB and n.name == "work"), 30,
                     "the tab")


    # ---- the menus: the menu bar's, a file's and the tab's, and their submenus ----

    def roots(self):
        titles = self.menu_titles()
        self.assertEqual(len(titles), 6, "the menu bar's six titles")
        roots = [(f"title {i}", lambda t=t: self.press(t)) for i, t in enumerate(titles)]
        roots.append(("item", lambda: self.press(self.file_label("a.txt"), 3)))
        roots.append(("tab", lambda: self.press(self.tab(), 3)))
        return roots

    def open_path(self, opener, path):
        """Opens the root menu, then the submenus at the row places of `path`."""
        self.close_menus()
        opener()
        rows = self.wait_menu(what="a root menu")
        for place in path:
            self.press(rows[place][1])
            rows = self.wait_menu(rows, f"the submenu of row {place}")
        return rows

    def walk_menus(self, places, look, tag="en"):
        """Opens every menu once and calls `look(key, labels)` while it shows. `places` holds, for each menu
        (by its root and row places), the places of its rows that open submenus: filled in from their labels
        in the language `tag` (the catalog's translations of the English ones) when empty, used as they are
        otherwise."""
        learn = not places
        opening = set().union(*(apptest.catalog_texts(tag, label) for label in SUBMENU_ROWS))
        for name, opener in self.roots():
            todo = [()]
            while todo:
                path = todo.pop(0)
                rows = self.open_path(opener, path)
                labels = [label for label, _ in rows]
                key = (name,) + path
                if learn:
                    places[key] = [i for i, label in enumerate(labels) if label in opening]
                for place in places.get(key, []):
                    todo.append(path + (place,))
                look(key, labels)
        self.close_menus()


class MenuRowsFit(WindowTexts):
    """No row of a menu is elided, in English; the classes below walk German and Japanese, each a test of
    its own so that they run side by side."""
    tag = "en"

    def test_no_menu_row_is_elided(self):
        places = {}
        cut_rows = []
        self.start_in(self.tag)

        def look(key, labels):
            cut = {text: (shown, needed) for kind, shown, needed, text in self.cut_texts("popupMenu")}
            cut_rows.extend(f"{self.tag} {key}: {label!r} drawn {cut[label][0]} of {cut[label][1]} px"
                            for label in labels if label in cut)
        self.walk_menus(places, look, self.tag)
        # The walk found the submenus: File › New, Edit › Copy special, View › Toolbars...
        self.assertIn(("title 0",), places)
        self.assertTrue(places[("title 0",)], places)
        # ... and each row the list names opens a submenu once, in every language.
        self.assertEqual(sum(map(len, places.values())), len(SUBMENU_ROWS), places)
        self.assertEqual(cut_rows, [])


class MenuRowsFitGerman(MenuRowsFit):
    tag = "de"


class MenuRowsFitJapanese(MenuRowsFit):
    tag = "ja"


def ts_text(tag, context, source):
    """The markup's translation of `source` in `context` from the repository's .ts file of `tag`."""
    import xml.etree.ElementTree as ET
    path = os.path.join(apptest.SOURCE, "src", "ui", "i18n", f"orvanel_ui_{tag}.ts")
    for ctx in ET.parse(path).getroot().iter("context"):
        if ctx.findtext("name") != context:
            continue
        for m in ctx.iter("message"):
            if m.findtext("source") == source:
                return m.findtext("translation") or source
    return source


# The text fields whose hints may end in "…": a hint says what to type, and the box is as wide as the
# layout gives it.
FIELDS = {"findName", "findFolder", "findText", "findSkip", "findExclude", "syncLeft", "syncRight", "syncSkip"}


class OtherTextsFit(WindowTexts):
    """In German, the texts the issue found cut are drawn whole: the search box's label, the Find panel's
    titles and choices, the Look page at 120 % type, the Synchronize panel inside the 1360-px window."""

    def cut_in(self, part):
        return [f"{text!r} drawn {shown} of {needed} px" for kind, shown, needed, text in self.cut_texts(part)]

    def cut_outside_fields(self, part):
        done = self.home.run("--send", "cut-texts", env=self.lang_env)
        out = []
        for line in done.stdout.splitlines():
            kind, shown, needed, where, text = line.split("\t", 4)
            steps = where.split("/")
            if part in steps and not FIELDS & set(steps):
                out.append(f"{where.split('/')[-1]}: {text!r} drawn {shown} of {needed} px")
        return out

    def send_ok(self, *words):
        done = self.home.run("--send", *words, env=self.lang_env)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_german_texts_are_drawn_whole(self):
        self.start_in("de")
        self.assertEqual(self.cut_in("favoritesBar"), [])

        self.send_ok("run", "find")
        until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_COMBO_BOX and n.getState().contains(
            self.a.STATE_SHOWING)), 30, "the Find panel")
        self.assertEqual(self.cut_outside_fields("findPanel"), [])

        self.send_ok("run", "sync")
        presets = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_PUSH_BUTTON and
                                          n.name == ts_text("de", "SyncPanel", "Presets") and
                                          n.getState().contains(self.a.STATE_SHOWING)), 30, "the Sync panel")
        frame = self.extents(next(self.app.getChildAtIndex(i) for i in range(self.app.childCount)
                                  if self.app.getChildAtIndex(i).getRole() == self.a.ROLE_FRAME))
        e = self.extents(presets)
        self.assertLessEqual(e.x + e.width, frame.x + frame.width, "Presets inside the window")
        self.assertEqual(self.cut_outside_fields("syncPanel"), [])

        # The Look page at 120 % type, the look stored before a start.
        self.home.stop(self.proc)
        self.proc = None
        sqlite(self.db, "INSERT OR REPLACE INTO settings (key, value, created_at, updated_at) VALUES "
                        "('look', '{\"scale\":120}', 1, 1)")
        self.start_in("de")
        self.send_ok("run", "customize")
        look = until(lambda: self.find(lambda n: n.name == ts_text("de", "CustomizeDialog", "Look") and
                                       n.getState().contains(self.a.STATE_SHOWING) and
                                       n.getRole() in (self.a.ROLE_PUSH_BUTTON, self.a.ROLE_PAGE_TAB,
                                                       self.a.ROLE_RADIO_BUTTON)), 30, "the Look tab")
        self.press(look)
        until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_CHECK_BOX and
                                n.name == ts_text("de", "LookPage", "Light or dark") and
                                n.getState().contains(self.a.STATE_SHOWING)), 30, "the Look page")
        self.assertEqual(self.cut_outside_fields("lookPage"), [])


# Names of the other platform's parts, which no text of the window says here.
OTHER_PLATFORM = ("Windows", "File Explorer", "PowerShell", "Command prompt", "command prompt",
                  "Credential Manager")


class PlatformWords(WindowTexts):
    """No text of the menus or of Preferences names the other platform's programs, where pwsh isn't
    installed: the terminal rows say "Terminal", the palette finds them by "terminal"."""

    def setUp(self):
        super().setUp()
        # Nothing on PATH, pwsh least of all, whatever the machine has.
        self.bin = self.home.path("bin")
        os.makedirs(self.bin)

    def named_in(self, node, words):
        """The names and descriptions under `node` holding one of the words."""
        holds = lambda text: any(w in text for w in words)
        return [n.name or n.description for n in self.all_nodes(lambda n: holds(n.name or "") or
                                                                  holds(n.description or ""), node)]

    def test_menus_and_preferences_speak_of_this_platform(self):
        self.start_in("en", PATH=self.bin)
        found = []
        all_labels = []

        def look(key, labels):
            all_labels.extend(labels)
            found.extend(f"{key}: {label!r}" for label in labels if any(w in label for w in OTHER_PLATFORM))
        self.walk_menus({}, look)
        self.assertIn("Terminal here", all_labels)
        self.assertIn("Terminal here as administrator", all_labels)
        self.assertIn("The system's language (English)", all_labels)
        self.assertEqual(found, [])

        # Preferences: a search for "Windows" finds nothing.
        done = self.home.run("--send", "run", "prefs", env=self.lang_env)
        self.assertEqual(done.returncode, 0, done.stderr)
        field = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_TEXT and
                                        n.getState().contains(self.a.STATE_FOCUSED)), 30, "the search box")
        self.x.xdotool("type", "--delay", "30", "Windows")
        until(lambda: field.queryText().getText(0, -1) == "Windows", 30, "the search typed")
        prefs = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LIST and n.name == "Preferences"
                                        or (n.getRole() == self.a.ROLE_DIALOG and n.name == "Preferences")), 30,
                      "Preferences")
        until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LABEL and (n.name or "").startswith("Nothing")
                                and n.getState().contains(self.a.STATE_SHOWING)), 30, "no option found")
        self.assertEqual(self.named_in(prefs, OTHER_PLATFORM), [])
        self.x.xdotool("key", "Escape")
        until(lambda: field.queryText().getText(0, -1) == "", 30, "the search emptied by Escape")
        self.x.xdotool("key", "Escape")
        until(lambda: not self.find(lambda n: n.getRole() == self.a.ROLE_DIALOG and n.name == "Preferences"
                                    and n.getState().contains(self.a.STATE_SHOWING)), 30, "Preferences closed")

        # The palette finds the terminal rows by "terminal", and no PowerShell row.
        done = self.home.run("--send", "run", "palette", env=self.lang_env)
        self.assertEqual(done.returncode, 0, done.stderr)
        field = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_TEXT and
                                        n.getState().contains(self.a.STATE_FOCUSED)), 30, "the palette's box")
        self.x.xdotool("type", "--delay", "30", "terminal")
        until(lambda: field.queryText().getText(0, -1) == "terminal", 30, "the palette's search typed")
        rows = until(lambda: [n for n in self.palette_rows() if n.startswith("Terminal here")], 30,
                     "the terminal rows in the palette")
        self.assertEqual(sorted(r.split(",")[0] for r in rows), ["Terminal here", "Terminal here as administrator"])
        self.assertFalse([r for r in self.palette_rows() if "PowerShell" in r])

    def palette_rows(self):
        return [n.name or "" for n in self.all_nodes(lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and
                                                     n.getState().contains(self.a.STATE_SHOWING))]


if __name__ == "__main__":
    main_on_a_private_bus()
