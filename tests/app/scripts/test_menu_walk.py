"""The menus of the real program under a private X server, read through AT-SPI
on a private D-Bus session.

File › New opens the New menu (by a click, by Return and by Right on its
row) and makes nothing until one of its rows is chosen.

The walk opens every menu of the menu bar, presses every toolbar button and
opens the item menus of a file and of a folder and the menu of the list's
empty area, and chooses every enabled row once, submenus included: the rows
are read from the program, so rows added later are walked too, and each
label has its expectation in the table below (a row without one fails the
walk with what it did). The program runs in a sandbox (HOME, the XDG folders,
its database, and stand-ins of every program it may start, which only record
what they were given: the desktop's applications, its terminal, the consent
program, which refuses as pkexec does without its daemon, the print spooler);
it must stay up, print nothing on its error output, leave everything outside
the sandbox as it was, and each row must open what its label says or make
the change it names. Dialogs are answered with Escape; a row that closes the
window is checked by that and the program is started again."""
import hashlib
import os
import pwd
import re
import shutil
import subprocess
import time
import urllib.parse

from apptest import PROGRAM, AccessTest, main_on_a_private_bus, sqlite, until
import apptest
import uitest


# ---- what a row does ----
#
# Each expectation is checked against the window after the row was chosen,
# waiting for it to hold.


class Expect:
    """What choosing a row does; `again` rows are chosen a second time to put
    things back, and that must show too."""

    again = False
    restart = False  # the row leaves the program in a state only a new start clears

    def prepare(self, walk):
        """Sets up what the row needs, before its menu opens."""

    def note(self, walk, before):
        """Notes what `holds` compares with, before the row is chosen."""

    def holds(self, walk, before):
        raise NotImplementedError

    def undone(self, walk, before):
        return True

    def finish(self, walk):
        """Ends what the row started when Escape alone doesn't."""


class Menu(Expect):
    """A menu opens, holding a row of that label."""

    def __init__(self, row):
        self.row = row

    def holds(self, walk, before):
        rows = walk.popup_rows()
        return rows is not None and rows != before.menu and any(r.label == self.row for r in rows)

    def __repr__(self):
        return f"a menu with {self.row!r}"


class Shows(Expect):
    """A part of the window (a dialog, a panel, a notice) whose name starts with
    the text appears; with `gone`, one disappears; with `detail`, a text of
    the window holds it too."""

    def __init__(self, text, gone=False, again=False, restart=False, detail=None):
        self.text, self.gone, self.again, self.restart, self.detail = text, gone, again, restart, detail

    def _there(self, names):
        return any(n.startswith(self.text) for n in names)

    def holds(self, walk, before):
        now = walk.top_names()
        if self.gone:
            return self._there(before.top) and not self._there(now)
        if self.detail and not walk.find(lambda n: self.detail in (n.name or "")):
            return False
        return self._there(now) and (not self._there(before.top) or walk.count_of(self.text) >
                                     sum(1 for n in before.top if n.startswith(self.text)))

    def undone(self, walk, before):
        return self._there(walk.top_names()) == self._there(before.top)

    def __repr__(self):
        return f"{'no' if self.gone else 'a'} part named {self.text!r}{' (both ways)' if self.again else ''}"


class Notice(Shows):
    """The notice bar with a title that starts with the text."""

    def __repr__(self):
        return f"the notice {self.text!r}"


class Checked(Expect):
    """The row's check mark turns (read again in its menu), and back when chosen again."""

    again = True

    def holds(self, walk, before):
        return walk.row_checked_now(before) != before.row.checked

    def undone(self, walk, before):
        return walk.row_checked_now(before) == before.row.checked

    def __repr__(self):
        return "its check mark turned"


class Made(Expect):
    """A file or folder of that name appears in the folder shown."""

    def __init__(self, name):
        self.name = name

    def holds(self, walk, before):
        return os.path.exists(os.path.join(walk.work, self.name))

    def __repr__(self):
        return f"{self.name!r} made"


class Opened(Expect):
    """A program the program starts (one of the sandbox's stand-ins) was started with arguments holding
    these words, in a working folder ending with `cwd` when given."""

    def __init__(self, program, *words, cwd=None):
        self.program, self.words, self.cwd = program, words, cwd

    def holds(self, walk, before):
        return any(s["program"] == self.program and all(w in " ".join(s["args"]) for w in self.words)
                   and (self.cwd is None or s["cwd"].endswith(self.cwd)) for s in walk.recorded()[len(before.recorded):])

    def __repr__(self):
        return f"{self.program} started on {self.words}" + (f" in …{self.cwd}" if self.cwd else "")


class Both(Expect):
    """Both expectations hold."""

    def __init__(self, first, second):
        self.first, self.second = first, second

    def note(self, walk, before):
        self.first.note(walk, before)
        self.second.note(walk, before)

    def holds(self, walk, before):
        return self.first.holds(walk, before) and self.second.holds(walk, before)

    def __repr__(self):
        return f"{self.first!r} and {self.second!r}"


def REFUSED(title, *words):
    """The consent program (a stand-in that fails as pkexec does without its daemon) was asked to start the
    program with these words, and the notice says so with the first line it wrote."""
    return Both(Notice(title, detail=apptest.NO_AUTHORITY), Opened("pkexec", *words))


class Went(Expect):
    """The active display shows another location, ending with the text."""

    def __init__(self, end):
        self.end = end

    def note(self, walk, before):
        before.path = walk.path()

    def holds(self, walk, before):
        path = walk.path()
        return path != before.path and path.endswith(self.end)

    def __repr__(self):
        return f"the display went to …{self.end}"


class Windows(Expect):
    """The program has this many windows."""

    restart = True

    def __init__(self, count):
        self.count = count

    def holds(self, walk, before):
        return len(walk.frames()) == self.count

    def __repr__(self):
        return f"{self.count} windows"


class Tabs(Expect):
    """The active display has one tab more (or fewer)."""

    def __init__(self, change):
        self.change = change

    def holds(self, walk, before):
        return walk.tab_count() == len(before.tabs) + self.change

    def __repr__(self):
        return f"{self.change:+d} tab"


class Setting(Expect):
    """A stored setting changes (and back when chosen again, with `again`)."""

    def __init__(self, key, again=False):
        self.key, self.again = key, again

    def note(self, walk, before):
        before.setting = walk.setting(self.key)

    def holds(self, walk, before):
        return walk.setting(self.key) != before.setting

    def undone(self, walk, before):
        return walk.setting(self.key) == before.setting

    def __repr__(self):
        return f"the setting {self.key} changed"


class Reads(Expect):
    """The folder is read again."""

    def holds(self, walk, before):
        return walk.reads() > before.reads

    def __repr__(self):
        return "the folder read again"


class Status(Expect):
    """The status line starts with the text; without one, it changes."""

    def __init__(self, text=None):
        self.text = text

    def holds(self, walk, before):
        line = walk.status_line()
        return line.startswith(self.text) if self.text else line != before.status

    def __repr__(self):
        return f"the status {self.text!r}" if self.text else "another status"


class Editing(Expect):
    """The in-place editor of the item opens."""

    def holds(self, walk, before):
        return walk.editor() is not None

    def finish(self, walk):
        walk.key("Escape")
        until(lambda: walk.editor() is None, 20, "the in-place editor closed by Escape")

    def __repr__(self):
        return "the in-place editor"


class SearchOpens(Expect):
    """The search box opens, holding the keyboard."""

    def field(self, walk):
        a = walk.a
        return walk.find(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Search this folder"
                         and n.getState().contains(a.STATE_FOCUSED))

    def holds(self, walk, before):
        return self.field(walk) is not None

    def finish(self, walk):
        walk.key("Escape")
        until(lambda: self.field(walk) is None, 20, "the search box closed by Escape")

    def __repr__(self):
        return "the search box"


class Clipboard(Expect):
    """The clipboard holds the item whose menu it is, to be copied or moved."""

    def __init__(self, cut):
        self.cut = cut

    def holds(self, walk, before):
        files = walk.clipboard("x-special/gnome-copied-files")
        item = before.where[0][1]
        return files.startswith("cut\n" if self.cut else "copy\n") and files.rstrip().endswith("/" + item)

    def __repr__(self):
        return f"the item on the clipboard to be {'moved' if self.cut else 'copied'}"


class AllSelected(Expect):
    """Every item of the folder is selected."""

    def holds(self, walk, before):
        return re.match(r"(\d+) of \1 items selected", walk.status_line()) is not None

    def __repr__(self):
        return "every item selected"


class UndoRecorded(Expect):
    """A change that Ctrl+Z takes back: one more undo record in the store (a label change writes
    its record with it, or not at all)."""

    def note(self, walk, before):
        before.undo = int(sqlite(walk.db, "select count(*) from undo_entries") or 0)

    def holds(self, walk, before):
        return int(sqlite(walk.db, "select count(*) from undo_entries") or 0) > before.undo

    def __repr__(self):
        return "one more undo record"


class LinkMade(Expect):
    """A new item whose name holds " link" appears in the folder shown."""

    def note(self, walk, before):
        before.names = set(os.listdir(walk.work))

    def holds(self, walk, before):
        return any(" link" in n for n in set(os.listdir(walk.work)) - before.names)

    def finish(self, walk):
        # Ctrl+Z in the list takes it back, so the rows after it see the folder as it was.
        walk.key("ctrl+z")
        until(lambda: not any(" link" in n for n in os.listdir(walk.work)), 30, "the link undone with Ctrl+Z")

    def __repr__(self):
        return "a link made (and undone with Ctrl+Z)"


class Kept(Expect):
    """A choice already in effect (the checked row of a choice menu): the menu closes and nothing else changes."""

    def holds(self, walk, before):
        return walk.popup_rows() is None

    def __repr__(self):
        return "the menu closed"


class Known(Expect):
    """A row with a fault reported elsewhere: chosen, and only the walk's
    general checks apply to it."""

    def __init__(self, fault):
        self.fault = fault

    def holds(self, walk, before):
        return True

    def __repr__(self):
        return f"(known: {self.fault})"


class ListChanged(Expect):
    """The file list's rows change (their order, their texts, headings among them); a new start puts the
    folder's format back."""

    restart = True

    def note(self, walk, before):
        before.list = walk.list_texts()

    def holds(self, walk, before):
        return walk.list_texts() != before.list

    def __repr__(self):
        return "the list's rows changed"


class Measured(Expect):
    """The folders' sizes are measured in the background: the menu closes (the unit tests read the
    Size cells that fill in; the cells of rows already shown aren't read again here)."""

    def holds(self, walk, before):
        return walk.popup_rows() is None

    def __repr__(self):
        return "the menu closed, the sizes measured"


class ViewIs(Expect):
    """The display shows another view: the toolbar's View button takes its name."""

    restart = True

    def __init__(self, name):
        self.name = name

    def holds(self, walk, before):
        return any(r.label == self.name for r in walk.toolbar_rows())

    def __repr__(self):
        return f"the view {self.name!r}"




def LANGUAGE_NOTICE(tag, name):
    """The restart notice of another language, written in that language."""
    return Notice(apptest.catalog_text(tag, "Orvanel will be in {0} after a restart").replace("{0}", name))

# The rows by their label, in the sandbox the walk makes (one file list on the
# folder "work" with a.txt, b.txt and the folder sub; nothing selected for the
# menu bar and the toolbar). A label that means different things in
# different menus is keyed by (menu, label), the menu named by the row that
# opened it or the menu bar's title.
EXPECT = {
    # File
    "New": Menu("Folder"),
    "New window": Windows(2),
    "New tab": Tabs(+1),
    "New folder": Shows("New folder"),
    "Add to a zip": Notice("Select what goes in the archive"),
    "Delete to the Recycle Bin": Notice("Nothing selected"),
    "Wipe permanently…": Notice("Nothing selected"),
    # File › New
    "Folder": Made("New folder"),
    "Memo": Made("Memo.txt"),
    "Plan": Made("Plan.md"),
    "Kit (folder)": Made("Kit"),
    # Edit
    "Undo": Notice("Nothing to undo"),
    "Undo and file log": Shows("Undo and file log"),
    "Paste": Notice("Nothing to paste"),
    "Copy special": Menu("Full paths"),
    "Meta data": Notice("Nothing chosen"),
    "Quick peek": Shows("Quick peek"),
    "Custom properties": Menu("New property…"),
    "New property…": Shows("New property"),
    # Edit › Copy special, on the selection (a.txt)
    ("Copy special", "The files (to paste as files)"): Notice("Copied 1 item"),
    ("Copy special", "Full paths"): Notice("Copied their full paths"),
    ("Copy special", "Names"): Notice("Copied their names"),
    ("Copy special", "Names without extension"): Notice("Copied their names without extension"),
    ("Copy special", "The folders they're in"): Notice("Copied the folders they're in"),
    ("Copy special", "The columns shown, as CSV"): Notice("Copied the columns shown, as CSV"),
    ("Copy special", "Text Contents"): Notice("Copied what's in them"),
    ("Copy special", "Properties"): Notice("Copied everything they hold about themselves"),
    "Select all": AllSelected(),
    "Select by pattern": Shows("Select by pattern"),
    "Invert the selection": Status(),
    # View
    "Folder tree": Shows("Folders", gone=True, again=True),
    "Two displays": Shows("Splitter between the displays", again=True),
    "Preview pane": Shows("Preview", again=True),
    "Preview pane at the bottom": Shows("Splitter above the preview pane", again=True),
    "Filter by name": Shows("Clear the filter", again=True),
    "Show hidden items": Checked(),
    "Show all items": Checked(),
    "Light or dark": Setting("theme.mode"),
    "Toolbars": Menu("Main"),
    "Window styles": Menu("Save this window's style…"),
    "Layouts": Menu("Save this window as a layout…"),
    # View › Window styles (the window: one display in Details with the tree)
    "One display and the tree": Kept(),
    "Two side by side": Shows("Splitter between the displays", restart=True),
    "Two stacked, with the tree": Shows("Splitter between the displays", restart=True),
    "Just the files": Shows("Folders", gone=True, restart=True),
    "Pictures and a preview": ViewIs("Thumbnails"),
    "Reading with a preview": Shows("Preview", restart=True),
    "Save this window's style…": Shows("Save this window's style"),
    # View › Layouts
    "Save this window as a layout…": Shows("Save a layout"),
    "Opening a layout closes the windows open now": Checked(),
    "Open with this window from now on": Notice("Orvanel opens with this window from now on", restart=True),
    "FTP log": Shows("FTP log", again=True),
    "Refresh": Reads(),
    "View and sorting": Menu("Folders before files"),
    # View › View and sorting (also the toolbar's View button)
    "Details": Kept(),
    "List": ViewIs("List"),
    "Small icons": ViewIs("Small icons"),
    "Large icons": ViewIs("Large icons"),
    "Tiles": ViewIs("Tiles"),
    "Thumbnails": ViewIs("Thumbnails"),
    "Folders before files": Kept(),
    "Folders after files": ListChanged(),
    "Folders mixed with files": ListChanged(),
    "Group by": Menu("Not grouped"),
    "Calculate folder sizes": Measured(),
    "Flat view": Menu("Grouped by folder"),
    "Folder format…": Shows("Folder format: work"),
    "Save as default format": Notice("Default format saved", restart=True),
    # … › Group by
    "Not grouped": Kept(),
    ("Group by", "Name"): ListChanged(),
    ("Group by", "Type"): ListChanged(),
    ("Group by", "Size"): ListChanged(),
    ("Group by", "Date modified"): ListChanged(),
    ("Group by", "Date created"): ListChanged(),
    ("Group by", "Extension"): ListChanged(),
    ("Group by", "Attributes"): ListChanged(),
    # … › Flat view
    ("Flat view", "Off"): Kept(),
    ("Flat view", "Folders and files"): ListChanged(),
    ("Flat view", "Files only"): ListChanged(),
    ("Flat view", "Grouped by folder"): ListChanged(),
    # View › Toolbars
    "Main": Shows("Toolbar Main", gone=True, again=True),
    "Favorites bar": Checked(),
    "Drives on the favorites bar": Checked(),
    "Tab bar": Checked(),
    "Address bar": Checked(),
    "Customize…": Shows("Customize"),
    # Go
    "Up": Went("home"),
    "Go to path…": Shows("Go to path"),
    "Navigation lock": Checked(),
    "Search this folder": SearchOpens(),
    "Collections": Went("coll://"),
    "FTP and SFTP sites": Shows("FTP and SFTP sites"),
    # Tools
    "Find files": Shows("Find", again=True),
    "Synchronize": Shows("Synchronize", again=True),
    "Find duplicates": Shows("Duplicates", again=True),
    "Find anything": Shows("Find anything"),
    "Terminal here": Opened("x-terminal-emulator", cwd="/home/work"),
    "PowerShell here": Opened("x-terminal-emulator", "-e", "/programs/bin/pwsh", cwd="/home/work"),
    # The consent program fails as pkexec does without its daemon: the administrator forms say so.
    "Terminal here as administrator":
        REFUSED("Couldn't open the terminal", "/usr/bin/env -C", "/home/work", "/programs/bin/x-terminal-emulator"),
    "PowerShell here as administrator":
        REFUSED("Couldn't open PowerShell", "/usr/bin/env -C", "/home/work", "x-terminal-emulator -e", "/bin/pwsh"),
    # Its durations restart the program as administrator through the consent program, which refuses.
    "Run as administrator": Menu("For 5 minutes"),
    "For 5 minutes": REFUSED("Couldn't start Orvanel as administrator", "--admin-for 5"),
    "For 15 minutes": REFUSED("Couldn't start Orvanel as administrator", "--admin-for 15"),
    "For an hour": REFUSED("Couldn't start Orvanel as administrator", "--admin-for 60"),
    "Until I close it": REFUSED("Couldn't start Orvanel as administrator", "--admin-for 0"),
    # Help
    "Start here": Shows("Start here"),
    "Tip of the day": Notice("Tip of the day"),
    "Check for updates": Shows("Check for updates"),
    "About Orvanel": Shows("About Orvanel"),
    "Customize": Shows("Customize"),
    "Preferences": Shows("Preferences"),
    "Language": Menu("English"),
    # Tools › Language: a notice for every language but the one in use
    "The system's language (English)": Kept(),
    # The language in use: nothing to restart for.
    "English": Kept(),
    "Deutsch": LANGUAGE_NOTICE("de", "Deutsch"),
    "Français": LANGUAGE_NOTICE("fr", "Français"),
    "Español": LANGUAGE_NOTICE("es", "Español"),
    "Português (Brasil)": LANGUAGE_NOTICE("pt_BR", "Português (Brasil)"),
    "日本語": LANGUAGE_NOTICE("ja", "日本語"),
    "简体中文": LANGUAGE_NOTICE("zh_CN", "简体中文"),
    # The toolbar's buttons, named by their labels or tooltips
    ("Toolbar", "Tree"): Shows("Folders", gone=True, again=True),
    ("Toolbar", "Dual"): Shows("Splitter between the displays", again=True),
    ("Toolbar", "New window (Ctrl+N)"): Windows(2),
    ("Toolbar", "FTP and SFTP: connect to a server, or keep its settings as a site"): Shows("FTP and SFTP sites"),
    ("Toolbar", "Filter"): Shows("Clear the filter", again=True),
    ("Toolbar", "Details"): Menu("Folders before files"),
    ("Toolbar", "Find"): Shows("Find", again=True),
    ("Toolbar", "Sync"): Shows("Synchronize", again=True),
    ("Toolbar", "Window styles: change how this window is laid out, or save how it is"):
        Menu("Save this window's style…"),
    ("Toolbar", "Layouts: open or save windows with their tabs and folders"): Menu("Save this window as a layout…"),
    ("Toolbar", "Find a command, setting, folder or tab by typing (Ctrl+Shift+P)"): Shows("Find anything"),
    # The menus of a file (a.txt) and of a folder (sub)
    ("item", "Add to an archive…"): Shows("Add to an archive"),
    ("item", "Wipe permanently…"): Shows("Wipe “"),
    ("item", "Add to a collection…"): Shows("Add to a collection"),
    ("item", "Label…"): Menu("No label"),
    ("item", "Make a link…"): Menu("Symbolic link here"),
    ("Label…", "Important"): UndoRecorded(),
    ("Label…", "Orange"): UndoRecorded(),
    ("Label…", "Yellow"): UndoRecorded(),
    ("Label…", "Green"): UndoRecorded(),
    ("Label…", "Blue"): UndoRecorded(),
    ("Label…", "Purple"): UndoRecorded(),
    ("Label…", "No label"): UndoRecorded(),
    ("Make a link…", "Symbolic link here"): LinkMade(),
    ("Make a link…", "Hard link here"): LinkMade(),
    ("Make a link…", "Junction here"): LinkMade(),
    # The label changes the rows above made, taken back from the background menu's undo list
    ("Undo list", "Label change of 1 item"): Notice("Undid 1 action"),
    ("Select", "What was selected before"): Status(),
    ("sub", "Delete files by name…"): Shows("Delete files by name"),
    ("a.txt", "Open"): Opened("walk-viewer", "/home/work/a.txt"),
    ("sub", "Open"): Went("sub"),
    ("item", "Open with"): Menu("Walk viewer"),
    ("item", "Cut"): Clipboard(cut=True),
    ("item", "Copy"): Clipboard(cut=False),
    ("item", "Delete"): Shows("Move “"),
    ("item", "Rename"): Editing(),
    ("item", "Properties"): Shows("Properties of \u201c"),
    ("sub", "Open in new tab"): Tabs(+1),
    ("Open with", "Walk viewer"): Opened("walk-viewer", "/home/work/a.txt"),
    ("Open with", "Walk editor"): Opened("x-terminal-emulator", "-e", "/programs/bin/walk-editor", "/home/work/a.txt"),
    ("Open with", "Choose another app\u2026"): Shows("Open \u201c"),
    # The menu of the list's empty area
    ("background", "Paste"): Made("a (2).txt"),  # a.txt is on the clipboard (see reach)
    ("background", "Select"): Menu("With a pattern…"),
    ("background", "New folder…"): Shows("New folder"),
    ("background", "Find in this folder…"): Shows("Find"),
    ("background", "Open in new tab"): Tabs(+1),
    ("background", "Open in new window"): Windows(2),
    ("background", "Properties"): Shows("Properties of \u201c"),
    ("background", "Undo list"): Menu("Undo and file log…"),
    "Undo and file log…": Shows("Undo and file log"),
    ("background", "Export the list"): Menu("Copy the list"),
    ("Export the list", "Copy the list"): Notice("List copied"),
    ("Export the list", "Save as CSV…"): Shows("Save the list"),
    ("Export the list", "Save as tab-separated text…"): Shows("Save the list"),
    ("Export the list", "Save as text…"): Shows("Save the list"),
    ("Export the list", "Print on the default printer"): Opened("lp", "/orvanel-print-"),
    # Select
    "With a pattern…": Shows("Select by pattern"),
    "With a filter…": Shows("Select with a filter"),
    "Empty folders": Notice("Nothing matched"),
    "Same type as what's selected": Status("2 of 3 items selected"),  # a.txt was selected, b.txt is a text too
}


# ---- the walk ----

class Row:
    def __init__(self, label, disabled, checked, node):
        self.label, self.disabled, self.checked, self.node = label, disabled, checked, node

    def __eq__(self, other):
        return isinstance(other, Row) and (self.label, self.disabled) == (other.label, other.disabled)

    def __repr__(self):
        return self.label + (" (disabled)" if self.disabled else "")


class Before:
    """What the walk saw before choosing a row."""


class Sandbox:
    """The folders the program may change, and what lies outside them that it could touch."""

    def __init__(self, home):
        self.home = home
        self.root = home.root
        for sub in ("config", "records", "pt", "pts/NewPlus/Templates/Kit"):
            os.makedirs(home.path(*sub.split("/")), exist_ok=True)
        self.work = home.path("home", "work")
        self.make_work()
        self.write("home/Templates/Memo.txt", "memo")
        self.write("pt/PowerToys.exe", "")
        self.write("pts/settings.json", '{"enabled":{"NewPlus":true}}')
        self.write("pts/NewPlus/Templates/1 Plan.md", "# plan")
        self.write("pts/NewPlus/Templates/Kit/readme.txt", "kit")
        # The desktop's applications (the home's stand-ins, and only them): a viewer for texts, the default,
        # and an editor that runs in a terminal.
        stand_ins = home.stand_ins
        for name, entry in (("walk-viewer", "Name=Walk viewer\n"), ("walk-editor", "Name=Walk editor\nTerminal=true\n")):
            with open(os.path.join(stand_ins.applications, name + ".desktop"), "w") as f:
                f.write(f"[Desktop Entry]\nType=Application\n{entry}Exec={stand_ins.add(name)} %F\nMimeType=text/plain;\n")
        self.write("config/mimeapps.list", "[Default Applications]\ntext/plain=walk-viewer.desktop\n")
        self.write("beside/notes.txt", "beside the home")
        self.write("beside/deeper/more.txt", "more")

    # What the program may change: its home, data, cache, runtime, temporary and config folders and the
    # recorders' folder; the rest of the sandbox (its programs, templates, a folder beside the home) is
    # its outside, which stays as it was.
    WRITABLE = ("home", "data", "cache", "runtime", "tmp", "config", "records", "started")

    def outside(self):
        seen = {}
        for name in sorted(os.listdir(self.root)):
            path = os.path.join(self.root, name)
            if name in self.WRITABLE:
                seen[path] = "writable"
                continue
            for folder, dirs, files in os.walk(path):
                for n in sorted(dirs + files):
                    st = os.lstat(os.path.join(folder, n))
                    seen[os.path.join(folder, n)] = (st.st_size, st.st_mtime_ns, st.st_mode)
            st = os.lstat(path)
            seen[path] = (st.st_size, st.st_mtime_ns, st.st_mode)
        return seen

    def traces_in_the_real_home(self):
        """What the user's real folders hold of the sandbox: thumbnails of its files, items of it in the
        Recycle Bin, recent-file entries naming it."""
        real = pwd.getpwuid(os.getuid()).pw_dir
        found = []
        thumbnails = os.path.join(real, ".cache", "thumbnails")
        for folder, _, files in os.walk(self.home.path("home")):
            for n in files:
                uri = "file://" + urllib.parse.quote(os.path.join(folder, n))
                digest = hashlib.md5(uri.encode()).hexdigest() + ".png"
                for size_folder, _, pictures in os.walk(thumbnails):
                    if digest in pictures:
                        found.append(os.path.join(size_folder, digest))
        for rel in (".local/share/Trash/info", ".local/share/recently-used.xbel"):
            path = os.path.join(real, rel)
            files = [os.path.join(path, n) for n in os.listdir(path)] if os.path.isdir(path) else [path]
            for f in files:
                try:
                    with open(f, errors="replace") as text:
                        if self.root in urllib.parse.unquote(text.read()):
                            found.append(f)
                except OSError:
                    continue
        return found

    def write(self, rel, text):
        path = self.home.path(*rel.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def make_work(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(os.path.join(self.work, "sub"))
        for name in ("a.txt", "b.txt"):
            self.write("home/work/" + name, name)
        self.write("home/work/sub/inner.txt", "inner")

    def env(self, x, db):
        return self.home.env(platform="xcb", DISPLAY=x.display, ORVANEL_DB=db, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                             NO_AT_BRIDGE="0", XDG_CONFIG_HOME=self.home.path("config"),
                             ORVANEL_POWERTOYS_DIR=self.home.path("pt"),
                             ORVANEL_POWERTOYS_SETTINGS=self.home.path("pts"),
                             ORVANEL_TIMING=self.home.path("records", "timing.txt"), ORVANEL_POWERTOYS=None)


class MenuTest(AccessTest):
    tools = ("sqlite3", "xclip")

    def setUp(self):
        super().setUp()
        self.a = self.pyatspi
        self.sandbox = Sandbox(self.home)
        self.work = self.sandbox.work
        self.env = self.sandbox.env(self.x, self.db)
        self.proc = None
        self.errors = self.home.path("records", "stderr.txt")
        self.home.error_files.append(self.errors)

    # ---- the program ----

    def start(self):
        with open(self.errors, "a") as err:
            self.proc = subprocess.Popen([PROGRAM, self.work], env=self.env, stdout=err, stderr=err)
        self.home.procs.append(self.proc)
        until(lambda: self.proc.poll() is not None or self.home.answers(self.env), 90, "the program answering")
        self.assertIsNone(self.proc.poll(), self.error_text())
        self.find_app()
        until(lambda: self.find(lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and n.name == "a.txt"), 60,
              "the folder listed")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(60)

    def error_text(self):
        with open(self.errors) as f:
            return f.read()

    def find_app(self):
        def look():
            return uitest.application_on_the_bus(self.a, "orvanel", self.proc.pid)
        self.app = until(look, 90, "the program on the accessibility bus")
        return self.app

    # ---- reading the window ----

    def frames(self):
        out = []
        try:
            for i in range(self.app.childCount):
                c = self.app.getChildAtIndex(i)
                if c is not None and c.getRole() == self.a.ROLE_FRAME:
                    out.append(c)
        except Exception:
            pass
        return out

    def children(self):
        """The shown parts of the window (its direct children in the tree)."""
        out = []
        for f in self.frames():
            try:
                for i in range(f.childCount):
                    c = f.getChildAtIndex(i)
                    if c is not None and c.getState().contains(self.a.STATE_SHOWING):
                        out.append(c)
            except Exception:
                continue
        return out

    def top_names(self, labels=False):
        """The names of the shown parts; texts (the status line, tooltips) only with `labels`."""
        return [c.name for c in self.children() if c.name and (labels or c.getRole() != self.a.ROLE_LABEL)]

    def count_of(self, prefix):
        return sum(1 for n in self.top_names() if n.startswith(prefix))

    def find(self, predicate):
        for f in self.frames():
            found = uitest.find_accessible(f, predicate)
            if found is not None:
                return found
        return None

    def popup_rows(self):
        """The rows of the popup menu on screen, or None."""
        for c in reversed(self.children()):
            try:
                if c.getRole() != self.a.ROLE_POPUP_MENU or c.name != "Menu":
                    continue
                rows = []
                for j in range(c.childCount):
                    r = c.getChildAtIndex(j)
                    if r is not None and r.getRole() == self.a.ROLE_MENU_ITEM:
                        rows.append(Row(r.name, bool(r.description), r.getState().contains(self.a.STATE_CHECKED), r))
                return rows or None
            except Exception:
                return None
        return None

    def panels(self):
        """The dialogs, notices and panels shown, by name (the teaching tip that comes by itself aside)."""
        return sorted(c.name for c in self.children()
                      if c.getRole() in (self.a.ROLE_PANEL, self.a.ROLE_DIALOG, self.a.ROLE_NOTIFICATION) and c.name
                      and c.name != "Info tip")

    def path(self):
        return self.home.run("--send", "path", env=self.env).stdout.strip()

    def status_line(self):
        """The status line of the display: its text starts with the count of items."""
        return next((c.name for c in self.children() if c.getRole() == self.a.ROLE_LABEL and " item" in c.name), "")

    def tabs(self):
        return [c.name for c in self.children() if c.getRole() == self.a.ROLE_PAGE_TAB]

    def tab_count(self):
        return len(self.tabs())

    def setting(self, key):
        return sqlite(self.db, f"select value from settings where key = '{key}'")

    def reads(self):
        path = self.home.path("records", "timing.txt")
        if not os.path.exists(path):
            return 0
        with open(path) as f:
            return sum(1 for _ in f)

    def recorded(self):
        return self.home.stand_ins.started()

    def list_texts(self):
        """The names in the file list, in the order of its rows (headings and cells too), with the
        rows' descriptions (their type, size and date)."""
        texts = []

        def walk(node, depth=0):
            if node is None or depth > 12:
                return
            if node.name:
                texts.append(node.name)
            if node.description:
                texts.append(node.description)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        walk(self.file_list())
        return texts

    def file_list(self):
        """The file list of the display: the list on screen (the folder tree is a tree)."""
        return next((c for c in self.children() if c.getRole() == self.a.ROLE_LIST
                     and c.getState().contains(self.a.STATE_SHOWING)), None)

    def item_label(self, name):
        """The name's label in the file list's row of the item, as shown now."""
        showing = self.a.STATE_SHOWING

        def look():
            item = uitest.find_accessible(self.file_list(), lambda n: n.getRole() == self.a.ROLE_LIST_ITEM and
                                          n.name == name and n.getState().contains(showing))
            return item and uitest.find_accessible(item, lambda n: n.getRole() == self.a.ROLE_LABEL and
                                                   n.name == name and n.getState().contains(showing))
        return until(look, 30, f"the row of {name} in the list")

    def editor(self):
        """The text field that has the keyboard."""
        return self.find(lambda n: n.getRole() == self.a.ROLE_TEXT and n.getState().contains(self.a.STATE_FOCUSED))

    def clipboard(self, kind):
        done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", kind], capture_output=True, text=True,
                              env=self.display_env(), timeout=30)
        return done.stdout if done.returncode == 0 else ""

    # ---- acting ----

    def press(self, node, button=1):
        e = self.extents(node)
        self.x.xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2), "click", str(button))

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", k)

    def menu_title(self, name):
        bar = self.find(lambda n: n.getRole() == self.a.ROLE_MENU_BAR and n.name == "Menu bar")
        return uitest.find_accessible(bar, lambda n: n.getRole() == self.a.ROLE_MENU_ITEM and n.name == name)

    def wait_menu(self, other_than=None, what="a menu", timeout=30):
        return until(lambda: (lambda rows: rows if rows and rows != other_than else None)(self.popup_rows()), timeout,
                     what)

    def choose(self, rows, label):
        row = next((r for r in rows if r.label == label), None)
        self.assertIsNotNone(row, f"no row {label!r} in {rows}")
        self.press(row.node)
        return row


class MenusByHand(MenuTest):
    """File › New by a click, by Return and by Right: the New menu, and nothing made. A dialog opened
    from a menu has the keyboard."""

    def test_file_new_opens_the_new_menu(self):
        self.start()
        self.focus_main_window()
        for how in ("click", "Return", "Right"):
            if how == "click":
                self.press(self.menu_title("File"))
                file_menu = self.wait_menu(what="the File menu")
                self.choose(file_menu, "New")
            else:
                self.key("F10")  # the File menu with its first row lit: New
                file_menu = self.wait_menu(what="the File menu")
                self.assertEqual(file_menu[0].label, "New")
                self.key(how)
            new_menu = self.wait_menu(file_menu, f"the New menu after {how}")
            labels = [r.label for r in new_menu]
            self.assertEqual(labels[0], "Folder", how)
            # The desktop's template, then the companion tool's after a separator.
            self.assertIn("Memo", labels)
            self.assertEqual(labels[-2:], ["Plan", "Kit (folder)"])
            self.assertEqual(sorted(os.listdir(self.work)), ["a.txt", "b.txt", "sub"], how)
            # Escape goes back to the File menu, a second one closes it.
            self.key("Escape")
            until(lambda: (lambda rows: rows is not None and [r.label for r in rows] == [r.label for r in file_menu])(
                self.popup_rows()), 20, "back to the File menu by Escape")
            self.key("Escape")
            until(lambda: self.popup_rows() is None, 20, "the File menu closed by Escape")
        self.assertEqual(sorted(os.listdir(self.work)), ["a.txt", "b.txt", "sub"])
        # Its rows make what they name.
        self.press(self.menu_title("File"))
        self.choose(self.wait_menu(what="the File menu"), "New")
        self.choose(self.wait_menu(file_menu, "the New menu"), "Kit (folder)")
        until(lambda: os.path.exists(os.path.join(self.work, "Kit", "readme.txt")), 30, "the template folder copied")
        self.stop()
        self.assertEqual(self.error_text(), "")

    def test_a_dialog_opened_from_a_menu_has_the_keyboard(self):
        self.start()
        self.focus_main_window()
        opened = [("the item menu", lambda: self.press(self.item_label("a.txt"), 3), "Add to an archive…",
                   "Add to an archive"),
                  ("the File menu", lambda: self.press(self.menu_title("File")), "New folder", "New folder")]
        for where, open_menu, row, dialog in opened:
            open_menu()
            self.choose(self.wait_menu(what=where), row)
            until(lambda: dialog in self.panels(), 30, f"{dialog} opened from {where}")
            # Its name field has the keyboard: typing goes there, Escape closes it.
            until(lambda: self.editor() is not None, 30, f"a field of {dialog} with the keyboard")
            self.key("Escape")
            until(lambda: dialog not in self.panels(), 30, f"{dialog} closed by Escape")
        self.stop()
        self.assertEqual(self.error_text(), "")


class MenuWalk(MenuTest):
    """Every enabled row of every menu chosen once, and every enabled toolbar button pressed once; the
    walk runs in parts (below), each on a program of its own."""

    def setUp(self):
        super().setUp()
        self.outside = self.sandbox.outside()
        self.done = []      # the rows walked
        self.unknown = []   # rows without an expectation, with what they did
        self.failed = []    # rows whose expectation didn't hold, with what they did
        self.walked = set()  # the menus walked, by their rows

    # ---- a fresh program on the sandbox as it was at the first start ----

    def first_start(self):
        self.start()
        self.stop()
        self.baseline = self.home.path("records", "baseline.db")
        shutil.copyfile(self.db, self.baseline)
        self.restart()

    def restart(self):
        print("      a new start", flush=True)
        self.stop()
        self.check_errors()
        for suffix in ("-wal", "-shm"):
            if os.path.exists(self.db + suffix):
                os.remove(self.db + suffix)
        shutil.copyfile(self.baseline, self.db)
        self.sandbox.make_work()
        self.start()
        self.focus_main_window()
        self.base = self.snapshot()
        self.base_parts = self.parts()

    def check_errors(self):
        self.assertEqual(self.error_text(), "", "the program printed on its error output")

    def snapshot(self):
        b = Before()
        b.top = self.top_names()
        b.texts = self.top_names(labels=True)
        b.menu = None
        b.panels = self.panels()
        b.frames = len(self.frames())
        b.tabs = self.tabs()
        b.reads = self.reads()
        b.recorded = self.recorded()
        b.files = sorted(os.listdir(self.work))
        b.status = self.status_line()
        return b

    # ---- where rows are: the toolbar, and menus reached from a root through rows that open menus ----

    def toolbar(self):
        return self.find(lambda n: n.getRole() == self.a.ROLE_TOOL_BAR)

    def toolbar_rows(self):
        return [Row(c.name, bool(c.description), c.getState().contains(self.a.STATE_CHECKED), c)
                for c in self.children_of(self.toolbar())
                if c.name and c.getState().contains(self.a.STATE_SHOWING)]

    def open_root(self, root):
        kind, name = root
        if kind == "title":
            self.press(self.menu_title(name))
        elif kind == "tool":
            self.press(next(r.node for r in self.toolbar_rows() if r.label == name))
        elif kind == "item":
            self.press(self.item_label(name), 3)
        else:  # the list's empty area, below its rows
            e = self.extents(self.file_list())
            self.x.xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height - 30), "click", "3")

    def reach(self, where):
        """The rows at `where`: the toolbar's buttons, or the menu opened from its root and then its rows."""
        if where[0][0] == "toolbar":
            return self.toolbar_rows()
        if where[0][0] == "background":
            self.copy_a_file()
        # A press the window missed while it laid itself out again is given again.
        for attempt in range(3):
            self.open_root(where[0])
            try:
                rows = self.wait_menu(what=f"the menu of {where[0]}", timeout=10 if attempt < 2 else 30)
                break
            except AssertionError:
                if attempt == 2:
                    raise
        for label in where[1:]:
            self.choose(rows, label)
            rows = self.wait_menu(rows, f"the menu of {label!r}")
        return rows

    def copy_a_file(self):
        """a.txt selected and copied, so that the list's menu has something to paste."""
        copied = lambda: re.fullmatch(r"copy\n\S+/a\.txt\s*", self.clipboard("x-special/gnome-copied-files"))
        if copied():
            return
        for words in (("select", "a.txt"), ("run", "copy")):
            done = self.home.run("--send", *words, env=self.env)
            self.assertEqual(done.returncode, 0, done.stderr)
        until(copied, 20, "a.txt copied")

    @staticmethod
    def expectation(where, label):
        """The row's expectation: by the menu's name and the label, the menu's kind and the label, or
        the label. A menu is named by the row that opened it, else by the menu bar's title or the
        toolbar button, "Toolbar", the item ("a.txt", "sub") or "background"; its kind is "item" for
        the items' menus."""
        kind, name = where[0]
        keys = [(where[-1], label)] if len(where) > 1 else [(name or kind, label), (kind, label)]
        for key in keys + [label]:
            if key in EXPECT:
                return EXPECT[key]
        return None

    def row_checked_now(self, before):
        rows = self.reach(before.where)
        checked = next(r.checked for r in rows if r.label == before.row.label)
        self.close_menu()
        return checked

    def close_menu(self):
        """Escape until no menu shows: from a submenu each goes back to its menu, the last one closes it."""
        for _ in range(4):
            rows = self.popup_rows()
            if rows is None:
                return
            self.key("Escape")
            until(lambda: (lambda now: now is None or now != rows)(self.popup_rows()), 20,
                  "the menu closed or back to the one before")
        until(lambda: self.popup_rows() is None, 20, "the menu closed")

    # ---- the state between rows ----

    def settle(self):
        """Puts the window back as it began: Escape closes menus and dialogs, a notice is dismissed,
        the folder is shown again and extra tabs are closed; the program starts again when that isn't
        enough."""
        if self.proc.poll() is None and len(self.frames()) == 1:
            try:
                self.tidy()
            except AssertionError:
                pass
        if not self.as_it_began():
            self.restart()

    def as_it_began(self):
        return (self.proc.poll() is None and len(self.frames()) == 1 and self.popup_rows() is None and
                self.panels() == self.base.panels and self.tabs() == self.base.tabs and
                self.parts() == self.base_parts)

    def parts(self):
        """The window's shown parts other than texts (the teaching tip that comes by itself aside)."""
        return sorted(set(self.top_names()) - {"Info tip"})

    def tidy(self):
        for _ in range(5):
            rows, panels = self.popup_rows(), self.panels()
            if rows is None and panels == self.base.panels:
                break
            closers = [uitest.find_accessible(c, self.closes) for c in self.children()
                       if c.getRole() in (self.a.ROLE_PANEL, self.a.ROLE_DIALOG, self.a.ROLE_NOTIFICATION)
                       and c.name not in self.base.panels]
            closers = [c for c in closers if c is not None]
            if rows is None and closers:
                self.press(closers[0])
            else:
                self.key("Escape")
            try:
                until(lambda: (self.popup_rows() is None) != (rows is None) or self.panels() != panels, 3,
                      "something closed")
            except AssertionError:
                break  # Escape closes nothing more
        if self.tabs() != self.base.tabs and len(self.tabs()) == len(self.base.tabs):
            self.home.run("--send", "go", self.work, env=self.env)
            until(lambda: self.tabs() == self.base.tabs, 30, "the folder shown again")
        while len(self.tabs()) > len(self.base.tabs):
            count = len(self.tabs())
            tab = [c for c in self.children() if c.getRole() == self.a.ROLE_PAGE_TAB][-1]
            self.press(uitest.find_accessible(tab, lambda n: n.getRole() == self.a.ROLE_PUSH_BUTTON))
            until(lambda: len(self.tabs()) < count, 10, "a tab closed")

    def closes(self, node):
        """A notice's Dismiss button, a panel's or a pane's close button."""
        return node.getRole() == self.a.ROLE_PUSH_BUTTON and (node.name == "Dismiss" or
                                                               node.name.startswith("Close the pane"))

    # ---- one row ----

    def choose_at(self, where, label):
        rows = self.reach(where)
        row = self.choose(rows, label)
        return rows if where[0][0] != "toolbar" else None, row

    def walk_row(self, where, row):
        name = " › ".join([where[0][1] or "the list's empty area"] + list(where[1:]) + [row.label])
        expect = self.expectation(where, row.label)
        started = time.time()
        if expect is not None:
            expect.prepare(self)
        before = self.snapshot()
        before.where, before.row = where, row
        if expect is not None:
            expect.note(self, before)
        before.menu, _ = self.choose_at(where, row.label)
        self.done.append(name)
        if expect is None:
            # What it did, for the one who adds its expectation: what shows after a few seconds.
            end = time.time() + 3
            until(lambda: time.time() > end, 10)
            self.unknown.append(f"{name}: {self.what_changed(before)}")
            print(f"      no expectation for {self.unknown[-1]}", flush=True)
            self.settle()
            return
        try:
            until(lambda: expect.holds(self, before), 30, f"{name}: {expect!r}")
            if isinstance(expect, Menu):
                sub = self.popup_rows()
                if tuple(r.label for r in sub) not in self.walked:
                    self.walked.add(tuple(r.label for r in sub))
                    self.todo.append(where + (row.label,) if where[0][0] != "toolbar" else (("tool", row.label),))
            expect.finish(self)
            if expect.again:
                self.close_menu()
                self.choose_at(where, row.label)
                until(lambda: expect.undone(self, before), 30, f"{name}, chosen again: back as it was")
        except AssertionError as e:
            self.failed.append(f"{e}; it did: {self.what_changed(before)}")
            print(f"      failed: {self.failed[-1]}", flush=True)
        if expect.restart:
            self.restart()
        else:
            self.settle()
        print(f"{time.time() - started:5.1f}s {name}", flush=True)

    def what_changed(self, before):
        if self.proc.poll() is not None:
            return "the program ended"
        top = self.top_names(labels=True)
        parts = [f"shows {[n for n in top if n not in before.texts]}",
                 f"hides {[n for n in before.texts if n not in top]}"]
        rows = self.popup_rows()
        if rows:
            parts.append(f"menu {rows}")
        if len(self.frames()) != before.frames:
            parts.append(f"{len(self.frames())} windows")
        if self.recorded() != before.recorded:
            parts.append(f"started {self.recorded()[len(before.recorded):]}")
        if sorted(os.listdir(self.work)) != before.files:
            parts.append(f"files {sorted(os.listdir(self.work))}")
        if self.tabs() != before.tabs:
            parts.append(f"tabs {self.tabs()}")
        return "; ".join(parts)

    # ---- the walk ----

    def children_of(self, node):
        return [node.getChildAtIndex(i) for i in range(node.childCount)] if node is not None else []

    def titles(self):
        bar = self.find(lambda n: n.getRole() == self.a.ROLE_MENU_BAR and n.name == "Menu bar")
        return [c.name for c in self.children_of(bar) if c.name]

    def roots(self):
        raise NotImplementedError

    def walk(self):
        self.first_start()
        self.todo = list(self.roots())
        while self.todo:
            where = self.todo.pop(0)
            rows = self.reach(where)
            self.walked.add(tuple(r.label for r in rows))
            self.close_menu()
            for row in rows:
                if not row.disabled:
                    self.walk_row(where, row)
        self.stop()
        self.check_errors()
        self.assertEqual(self.sandbox.outside(), self.outside, "the program changed something outside its folders")
        self.assertEqual(self.sandbox.traces_in_the_real_home(), [], "the program wrote into the user's real folders")
        print(f"walked {len(self.done)} rows", flush=True)
        self.maxDiff = None
        self.assertEqual(self.unknown, [], "rows without an expectation")
        self.assertEqual(self.failed, [], "rows that didn't do what they say")


class FirstMenusWalk(MenuWalk):
    """The menu bar's first three menus."""

    def roots(self):
        return [(("title", t),) for t in self.titles()[:3]]

    def test_every_row(self):
        self.walk()


class LastMenusWalk(MenuWalk):
    """The menu bar's other menus."""

    def roots(self):
        return [(("title", t),) for t in self.titles()[3:]]

    def test_every_row(self):
        self.walk()


class ToolbarAndListWalk(MenuWalk):
    """The toolbar's buttons, the menus of a file and of a folder and of the list's empty area."""

    def roots(self):
        return [(("toolbar", "Toolbar"),), (("item", "a.txt"),), (("item", "sub"),), (("background", ""),)]

    def test_every_row(self):
        self.walk()

if __name__ == "__main__":
    main_on_a_private_bus()
