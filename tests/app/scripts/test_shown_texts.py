"""Every text the real window shows, in English and in German, read from the
program itself (the pipe's "texts": each shown text, with the width it is
drawn in and the width it takes) under a private X server, the window driven
through AT-SPI on a private D-Bus session.

The walk opens every menu of the menu bar, of a file and of the tab, with
their submenus; every page of Preferences, scrolled to its end; and the
dialogs and panels: Find, Synchronize, Duplicates, Properties, Go to path,
About, the undo log, the conflict card, batch rename, the archive card, every
page of Customize; the status bars and the jobs bar beside the preview pane,
with one of 51 items selected, all of them, a format of the display's own and
a copy waiting for an answer. No text of them, the file list's cells and
headings at the columns' default widths too:
  - shows a path in the Windows form (C:\\...) or a drive letter ("C:"): the
    paths are this machine's (/home/...), the volumes named as the desktop
    names them;
  - names the other platform's parts: PowerToys, Microsoft, Windows, its
    search tool and its maker, Win+Shift+E, %VARIABLES%, Thumbs.db, the
    resource fields of its programs (File version, Trademarks);
  - is drawn narrower than it is (elided or cut off);
  - is, in German, an English text of the catalogues that has a German one."""
import datetime
import os
import re
import time
import xml.etree.ElementTree as ET

import apptest
from apptest import main_on_a_private_bus, until
from test_texts_fit import WindowTexts

# Texts that are the same in every language: the test's own files and folders and what is made of their
# names, the program's name, the languages' own names, names of formats and protocols.
FIXTURE = {"a.txt", "b.txt", "sub", "work", "other", "a (2).txt", "a.zip", "Orvanel", "FTP", "Zip", "English",
           "Deutsch", "Español", "Français", "Português (Brasil)",
           f"\u00a9 {datetime.date.today().year} The Orvanel makers, Norway"}
# A key combination whose words are the same in German (Alt, F1, letters).
SAME_KEYS = re.compile(r"(Alt|F\d+|[A-Z0-9])(\+(Alt|F\d+|[A-Z0-9]))*")
WINDOWS_PATH = re.compile(r"(?<![A-Za-z0-9])[A-Za-z]:\\")
DRIVE_LETTER = re.compile(r"(?<![A-Za-z0-9])[A-Z]:(?=$|[\s\\)/])")
VARIABLE = re.compile(r"%[A-Za-z_]+%")
OTHER_PLATFORM = ("PowerToys", "Microsoft", "Windows", "Win+Shift+E", "Thumbs.db", "File version", "Trademarks",
                  "voidtools", "Use Everything", "Get Everything", "Start Everything", "with Everything",
                  "Everything is", "Everything isn't", "Everything didn't", "Everything's")


def _po_entries(tag):
    """(msgid or msgid_plural, msgstr forms) of po/<tag>.po."""
    import ast
    path = os.path.join(apptest.SOURCE, "po", f"{tag}.po")
    entries, entry, field = [], {}, None

    def flush():
        if "msgid" in entry and entry["msgid"]:
            forms = [v for k, v in sorted(entry.items()) if k.startswith("msgstr")]
            entries.append(([entry["msgid"]] + ([entry["msgid_plural"]] if "msgid_plural" in entry else []), forms))
    with open(path, encoding="utf-8") as f:
        for line in list(f) + [""]:
            line = line.strip()
            m = re.match(r'^(msgctxt|msgid_plural|msgid|msgstr(?:\[\d\])?) (".*")$', line)
            if m:
                if m.group(1) in ("msgctxt", "msgid") and any(k.startswith("msgstr") for k in entry):
                    flush()
                    entry = {}
                field = m.group(1)
                entry[field] = entry.get(field, "") + ast.literal_eval(m.group(2))
            elif line.startswith('"') and field:
                entry[field] += ast.literal_eval(line)
            elif not line:
                flush()
                entry, field = {}, None
    return entries


def _ts_entries(tag):
    path = os.path.join(apptest.SOURCE, "src", "ui", "i18n", f"orvanel_ui_{tag}.ts")
    out = []
    for m in ET.parse(path).getroot().iter("message"):
        t = m.find("translation")
        if t is None or t.get("type") in ("obsolete", "vanished"):
            continue
        forms = [n.text or "" for n in t.iter("numerusform")] or [t.text or ""]
        out.append(([m.findtext("source") or ""], forms))
    return out


def _pattern(template):
    """A regular expression of a text with placeholders ({0}, {n}, {}, %1, %n), or None for a plain one."""
    parts = re.split(r"\{[0-9n]?\}|%[0-9n]|%L[0-9]", template)
    if len(parts) == 1:
        return None
    # Only texts with words of their own: a bare "{0} ({1})" says nothing of its language.
    if len(re.findall(r"[A-Za-z]{3,}", "".join(parts))) < 2:
        return False
    return re.compile(".+?".join(re.escape(p) for p in parts) + r"\Z", re.S)


class Catalogue:
    """The English texts that have a German translation of their own, and the German texts."""

    def __init__(self, tag):
        self.english, self.translated, self.english_patterns, self.translated_patterns = set(), set(), [], []
        for sources, forms in _po_entries(tag) + _ts_entries(tag):
            forms = [f for f in forms if f]
            for f in forms:
                self.translated.add(f)
                p = _pattern(f)
                if p:
                    self.translated_patterns.append(p)
            for s in sources:
                if s in forms or not re.search(r"[A-Za-z]{2,}", s):
                    continue
                self.english.add(s)
                p = _pattern(s)
                if p:
                    self.english_patterns.append(p)

    def english_text(self, text):
        """True when `text` reads as an English text of the catalogue and as none of its translations."""
        if text in self.translated:
            return False
        if text in self.english:
            return True
        if not re.search(r"[A-Za-z]{3,}\s+[A-Za-z]{2,}", text):
            return False
        return (any(p.match(text) for p in self.english_patterns)
                and not any(p.match(text) for p in self.translated_patterns))


class ShownTexts(WindowTexts):
    tag = "en"
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.other = self.home.path("home", "other")
        os.makedirs(self.other)
        with open(os.path.join(self.other, "a.txt"), "w") as f:
            f.write("other a")
        # A date of the language's longest form: a month of a long name, two-digit day and hour.
        stamp = time.mktime((2025, 9, 22, 14, 5, 0, 0, 0, -1))
        os.utime(os.path.join(self.work, "b.txt"), (stamp, stamp))
        # 51 items in all, for the counts of the status bar ("1 of 51 items selected").
        for number in range(1, 49):
            with open(os.path.join(self.work, f"{number:02}"), "w") as f:
                f.write("x")
        # A hidden file, so that showing hidden items (a format of the display's own) changes the list.
        with open(os.path.join(self.work, ".hidden"), "w") as f:
            f.write("hidden")
        self.found = {}
        self.seen = {}  # state: the texts it showed
        self.english = None  # in another language: the texts the English window showed, by state
        self.catalogue = Catalogue(self.tag) if self.tag != "en" else None

    def untranslated(self, state, text):
        """A text the English window showed in the same place, that is no translation here."""
        if text not in self.english.get(state, ()) or text in self.catalogue.translated:
            return False
        if text in FIXTURE or "/" in text or SAME_KEYS.fullmatch(text) or not re.search(r"[A-Za-z]{3,}", text):
            return False
        if text.startswith("orv-app-"):  # the test's own folder
            return False
        return True

    def start(self, tag=None):
        """The program in the language `tag`, else in the one it ran in last."""
        if self.proc:
            self.home.stop(self.proc)
        self.running_tag = tag or getattr(self, "running_tag", self.tag)
        env = dict(self.env, ORVANEL_LANG=self.running_tag)
        self.lang_env = env
        self.proc = self.home.start_ready(self.work, "--second", self.other, env=env)
        self.app = until(lambda: self.app_of(self.proc.pid), 60, "the program on the accessibility bus")
        until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and n.name == "a.txt"), 60,
              "the folder listed")
        self.focus_main_window()

    def send_ok(self, *words):
        done = self.home.run("--send", *words, env=self.lang_env)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def texts(self):
        out = []
        for line in self.send_ok("texts").splitlines():
            kind, shown, needed, where, text = line.split("\t", 4)
            out.append((kind, float(shown), float(needed), where, text))
        return out

    def settled_texts(self):
        """The texts once two readings a moment apart agree."""
        last = [None]

        def same():
            now = self.texts()
            if now == last[0]:
                return now
            last[0] = now
            return None
        return until(same, 30, "the window's texts settled")

    def look(self, state, texts=None):
        """Notes each fault of the texts shown now, once per text and kind; keeps the texts of the state."""
        texts = texts if texts is not None else self.settled_texts()
        self.seen.setdefault(state, set()).update(t[4] for t in texts)
        if self.english is not None:
            for kind, shown, needed, where, text in texts:
                if self.untranslated(state, text):
                    self.found.setdefault(("English (as in the English window)", text), f"{state} ({where.split('/')[-1]})")
        for kind, shown, needed, where, text in texts:
            faults = []
            if WINDOWS_PATH.search(text):
                faults.append("a Windows path")
            elif DRIVE_LETTER.search(text):
                faults.append("a drive letter")
            faults += [f"the word {w!r}" for w in OTHER_PLATFORM if w in text]
            if VARIABLE.search(text):
                faults.append("a %VARIABLE%")
            # The file list's cells and headers too, at the columns' default widths; the list scrolls, so a
            # cell cut at the display's edge is no fault.
            in_list = bool({"details_line", "column_header"} & set(where.split("/")))
            if kind == "elided" or (kind == "clipped" and not in_list):
                faults.append(f"{kind}: drawn {shown} of {needed} px")
            if self.catalogue and self.catalogue.english_text(text):
                faults.append("English")
            for fault in faults:
                self.found.setdefault((fault, text), f"{state} ({where.split('/')[-1] if where else 'window'})")

    def report(self):
        return "\n".join(f"{self.tag} {where}: {text!r}: {fault}" for (fault, text), where in sorted(self.found.items()))

    # ---- the parts of the window ----

    def wait_changed(self, before, what):
        until(lambda: self.texts() != before, 30, what)

    def outside_status_bars(self):
        """The texts shown now but those of the status bars, which tell the selection and the free space
        and so change with what the walk selects and with the disk."""
        return {t[4] for t in self.texts() if "status_strip" not in t[3].split("/")}

    def close_all(self, baseline):
        """Escape until the window shows what it showed at the start (a dialog may need two)."""
        for _ in range(4):
            if self.outside_status_bars() <= baseline:
                return
            self.key("Escape")
            try:
                until(lambda: self.outside_status_bars() <= baseline, 5, "back to the window")
                return
            except AssertionError:
                continue
        self.start()

    def open_part(self, name, *commands, baseline):
        self.close_menus()
        before = self.texts()
        for words in commands:
            self.send_ok(*words)
        self.wait_changed(before, name)
        self.look(name)
        return before

    def preferences(self, baseline):
        a = self.a
        self.open_part("Preferences", ("run", "prefs"), baseline=baseline)
        title = apptest.catalog_text(self.tag, "Preferences") if self.tag != "en" else "Preferences"
        dialog = until(lambda: self.find(lambda n: n.getRole() == a.ROLE_DIALOG and n.getState().contains(
            a.STATE_SHOWING)), 30, "the Preferences dialog")
        pages = [n for n in self.all_nodes(lambda n: n.getRole() == a.ROLE_LIST_ITEM and
                                           n.getState().contains(a.STATE_SHOWING), dialog)]
        self.assertGreater(len(pages), 10, "the pages of Preferences")
        names = [p.name for p in pages]
        for number, name in enumerate(names):
            state = f"Preferences page {number}"
            before = self.texts()
            if self.select_page(dialog, name):
                self.wait_changed(before, f"the page {name}")
            self.look(state)
            # Down to the page's end, a look at each screen.
            e = self.extents(dialog)
            for _ in range(30):
                shown = self.texts()
                self.x.xdotool("mousemove", "--sync", str(e.x + e.width * 3 // 4), str(e.y + e.height // 2),
                               "click", "--repeat", "5", "--delay", "30", "5")
                now = self.settled_texts()
                if now == shown:
                    break
                self.look(state, now)
        self.assertTrue(title)
        self.close_all(baseline)

    def select_page(self, dialog, name):
        """Selects the page `name` of Preferences with a click on its row, rolling the list of pages down to
        a row below its visible end first. Whether it was not the page shown already."""
        a = self.a
        e = self.extents(dialog)
        for _ in range(4):
            page = next((p for p in self.all_nodes(lambda n: n.getRole() == a.ROLE_LIST_ITEM and n.name == name,
                                                   dialog)), None)
            self.assertIsNotNone(page, f"the page {name} in the list")
            if page.getState().contains(a.STATE_SELECTED):
                return False
            self.press(page)
            try:
                until(lambda: page.getState().contains(a.STATE_SELECTED), 5, f"the page {name} selected")
                return True
            except AssertionError:
                p = self.extents(page)
                self.x.xdotool("mousemove", "--sync", str(p.x + p.width // 2), str(e.y + e.height // 2),
                               "click", "--repeat", "3", "--delay", "30", "5")
        self.fail(f"the page {name} could not be selected")

    def ui_text(self, source):
        """A text of the markup in the language of the window."""
        if self.running_tag == "en":
            return source
        return next((forms[0] for sources, forms in _ts_entries(self.running_tag)
                     if sources[0] == source and forms and forms[0]), source)

    def customize(self, baseline):
        """Every page of the Customize band."""
        a = self.a
        self.open_part("Customize", ("run", "customize"), baseline=baseline)
        for number, page in enumerate(("Toolbars", "Commands", "Hotkeys", "File types", "Look")):
            name = self.ui_text(page)
            tab = until(lambda: self.find(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == name and
                                          n.getState().contains(a.STATE_SHOWING)), 30, f"the page {name}")
            before = self.texts()
            self.press(tab)
            if number:
                self.wait_changed(before, f"the page {name}")
            self.look(f"Customize page {number}")
        done = self.ui_text("Done")
        self.press(self.find(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == done and
                             n.getState().contains(a.STATE_SHOWING)))
        self.close_all(baseline)

    def waiting_copy(self, baseline):
        """A copy waiting for an answer, with its row in the jobs bar beside the conflict card."""
        self.open_part("a copy waiting", ("select", "a.txt"), ("run", "copy.other"), baseline=baseline)
        waiting = apptest.catalog_text(self.running_tag, "{0} · needs your answer").replace("{0}", "")
        until(lambda: any(t[4].endswith(waiting) for t in self.texts()), 30, "the job's row waiting")
        self.look("a copy waiting")

    def left_display_active(self):
        """A click on a row of the left display (the folder of 51 items), unless it is the active one."""
        work = self.work
        if self.send_ok("path").strip().lower() == work.lower():
            return
        row = until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and n.name == "01" and
                                      n.getState().contains(self.a.STATE_SHOWING)), 30, "a row of the left display")
        self.press(row)
        until(lambda: self.send_ok("path").strip().lower() == work.lower(), 30, "the left display active")

    def walk(self, tag):
        """Every part of the window once, in the language `tag`."""
        self.start(tag)
        baseline = {t[4] for t in self.settled_texts()}
        self.look("the window")
        self.walk_menus({}, lambda key, labels: self.look(f"menu {key}"), tag)
        self.preferences(baseline)
        self.customize(baseline)
        for name, commands in (
                ("Find", [("run", "find")]),
                ("Synchronize", [("run", "sync")]),
                ("Duplicates", [("run", "duplicates")]),
                ("Properties", [("select", "a.txt"), ("run", "properties")]),
                ("Go to path", [("run", "goto")]),
                ("About", [("run", "about")]),
                ("Undo log", [("run", "log")]),
                ("the conflict card", [("select", "a.txt"), ("run", "copy.other")]),
                ("batch rename", [("select", "*.txt"), ("run", "rename")]),
                ("the archive card", [("select", "a.txt"), ("run", "zip")]),
                ("the View menu", [("run", "view")]),
        ):
            self.open_part(name, *commands, baseline=baseline)
            self.close_all(baseline)
        # The status bars, the bars above them and the jobs bar with the preview pane open: one item of 51
        # selected, all of them, a format changed in the display, a copy waiting for an answer. They are the
        # left display's, whichever display the walk left active.
        self.left_display_active()
        self.open_part("the preview pane", ("select", "a.txt"), ("run", "preview"), baseline=baseline)
        self.open_part("all selected", ("select", "*"), baseline=baseline)
        self.open_part("a changed format", ("run", "hidden"), baseline=baseline)
        self.waiting_copy(baseline)

    def test_every_text_speaks_of_this_machine_and_fits(self):
        if self.tag != "en":
            # What the English window shows where, to tell an English text left in this language.
            self.walk("en")
            self.english, self.seen, self.found = self.seen, {}, {}
        self.walk(self.tag)
        self.maxDiff = None
        self.assertEqual(self.report(), "")


class ShownTextsGerman(ShownTexts):
    tag = "de"


if __name__ == "__main__":
    main_on_a_private_bus()
