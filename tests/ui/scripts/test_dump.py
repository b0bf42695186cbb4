"""The gallery's dump of every global and window face, made from the
generated table, matches the UI vocabulary's surfaces (sections 2.1 to 2.12):
the same members, properties as properties and callbacks as callbacks, and
the initial values the vocabulary and the globals' definitions give."""
import json
import os
import re
import subprocess
import unittest
import uitest

VOCABULARY = os.path.join(uitest.SOURCE, "..", "shared", "ui-vocabulary.md")

# Paragraphs of the vocabulary that are not tables.
PARAGRAPH_MEMBERS = {
    "SystemPalette": {"background": "p", "color_scheme": "p", "dark": "p", "foreground": "p", "accent": "p",
                      "accent_foreground": "p", "selection_background": "p", "selection_foreground": "p"},
    "MetadataState": {"open": "p", "title": "p", "reading": "p", "rows": "p", "copy": "c", "close": "c"},
}

SECTION_GLOBAL = {"2.1": "Theme", "2.3": "MainState", "2.4": "PreviewState", "2.8": "ToolsState",
                  "2.9": "CustomizeState", "2.10": "MainWindow", "2.11": "MainWindow", "2.12": "PictureWindow"}


def vocabulary_members():
    """{global: {member: 'p' | 'c'}} from the tables of sections 2.1-2.12."""
    members = {g: dict(m) for g, m in PARAGRAPH_MEMBERS.items()}
    section = None
    current = None
    with open(VOCABULARY, encoding="utf-8") as f:
        for line in f:
            heading = re.match(r"### (2\.\d+) ", line)
            if heading:
                section = heading.group(1)
                current = SECTION_GLOBAL.get(section)
                continue
            if line.startswith("## 3."):
                break
            if section is None:
                continue
            sub = re.match(r"`(\w+)` \(slot \d+\)", line)
            if sub:
                current = sub.group(1)
                continue
            if not line.startswith("| `") and not line.startswith("| ("):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            first, kind = cells[0], cells[1] if len(cells) > 1 else ""
            if "UI-private" in first or first.startswith("("):
                continue
            names = re.findall(r"`([\w.]+)`", re.sub(r"\([^)]*\)", "", first))
            is_callback = ("callback" in kind or section == "2.11" or kind.startswith("(")
                           or (section == "2.12" and "->" in kind))
            for name in names:
                owner, member = (name.split(".", 1) if "." in name else (current, name))
                members.setdefault(owner, {})[member] = "c" if is_callback else "p"
    return members


def initially_true():
    """Members the vocabulary says start true."""
    found = set()
    with open(VOCABULARY, encoding="utf-8") as f:
        for line in f:
            if "initially true" in line and line.startswith("| `"):
                first = re.sub(r"\([^)]*\)", "", line.split("|")[1])
                found.update(re.findall(r"`(\w+)`", first))
    return found


# The members the vocabulary says start true; compared with the vocabulary
# itself where it lies beside the checkout.
INITIALLY_TRUE = {"look_take_colours", "look_take_mode", "look_take_type", "sync_view_option"}


# Initial values the globals' and windows' definitions give (besides type defaults).
INITIAL = {
    "MainWindow": {"tree_width": 240, "tree_shown": True, "favorites_bar_shown": True, "split": 0.5,
                   "menu_bar_focus": -1, "open_menu": -1, "completion_row": -1, "tree_rename_row": -1,
                   "tree2_rename_row": -1, "tree_reveal_row": -1, "tree2_reveal_row": -1, "tree_edit_b": -1,
                   "tree2_edit_b": -1, "confirm_cancel_text": "Cancel", "view_mode_name": "Details",
                   "format_thumb_size": 128, "title": "", "dual": False, "popup_width": 300},
    "MainState": {"address_bar_shown": True, "tab_bar_shown": True, "drives_bar_shown": True,
                  "tab_drop_display": -1, "tab_drop_index": -1, "prompt_ok_text": "Save", "switcher_selected": 0},
    "PreviewState": {"pane_height": 280, "pane_width": 360, "zoom": 1},
    "PictureWindow": {"fit": True, "zoom": 1, "info_shown": True},
    "CopyOptionsState": {"ok_text": "Copy", "attributes": True, "streams": True, "keep_created": False},
    "RenameState": {"selected_row": -1, "preset_selected": -1},
    "FtpSitesState": {"login_kind": 1, "selected_site": -1, "passive": True},
    "InfoTipState": {"enabled": True},
    "ArchiveState": {"password_allowed": True},
    "ToolsState": {"find_part_words": True, "find_subfolders": True, "dupes_subfolders": True,
                   "sync_ignore_hour": True, "sync_subfolders": True, "sync_view_option": True},
    "CustomizeState": {"look_scale": 100, "look_density": 1, "list_selected": -1, "toolbar_position": -1,
                       "group_selected": -1, "type_menu_selected": -1, "hotkeys_command": -1,
                       "hotkey_selected": -1, "theme_selected": -1, "drag_source": -1, "drag_target": -1,
                       "user_command_selected": -1, "page": 0},
    "Theme": {"accent": "#9A4F00", "background": "#F3F3F3", "surface": "#FFFFFF", "look_accent": "#00000000",
              "scale": 1.0, "density": 1, "control_height": 32, "row_height": 28, "radius": 4,
              "radius_large": 8, "motion_fast": 83, "text_font": "Segoe UI Variable Text", "dark": False},
    "HitProbe": {"hit_a": 0, "hit_b": 0, "hit_c": 0},
    "PictureWindow": {"fit": True, "zoom": 1, "info_shown": True},
}


# Members of our own that the vocabulary has no names for: the window's
# properties card and application chooser, which stand in here for what the
# desktop's file manager and "Open with" dialog give on the platform the
# vocabulary was written for; the stage of the window's opening, which
# says when what is made ahead may be made; and whether the user has file-type
# groups of their own, which offers the standard groups back; and the popup
# menu's width, which its rows set.
OWN_MEMBERS = {
    "MainWindow": {
        "properties_open": "p", "properties_title": "p", "properties_rows": "p", "properties_reading": "p",
        "properties_copy": "c", "properties_close": "c",
        # The question about an item a job couldn't take (Skip, Skip all, Retry, Stop).
        "failure_open": "p", "failure_title": "p", "failure_message": "p", "failure_answer": "c",
        "apps_open": "p", "apps_title": "p", "apps_rows": "p", "apps_search": "p", "apps_default_label": "p",
        "apps_make_default": "p", "apps_chosen": "p", "apps_search_edited": "c", "apps_done": "c",
        "opening_stage": "p", "popup_width": "p",
        # The item menu asked from the keyboard (Shift+F10, the Menu key) of a list or a tree.
        "list_menu_key": "c", "tree_menu_serial": "p", "tree2_menu_serial": "p",
        # The keyboard into and out of the window's bars (toolbars, favorites, the tool band), and into the
        # search box.
        "bar_focus_serial": "p", "bar_focus_target": "p", "bar_focus_last": "p", "bar_tab_out": "c",
        "search_box_serial": "p",
        # Escape in a submenu goes back to the menu it came from.
        "popup_back": "c",
    },
    # The name of the text prompt's field: what its question asks for.
    "MainState": {"prompt_field": "p"},
    "AboutState": {"toolkit_version": "p"},
    "CustomizeState": {"types_groups_own": "p"},
    # Set by the first pointer motion over a window: tips wait for it.
    "TooltipState": {"pointer_moved": "p"},
}


class Dump(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        out = subprocess.run([uitest.GALLERY, "--dump"], env=uitest.offscreen_env(), capture_output=True,
                             text=True, timeout=120, check=True).stdout
        cls.dump = json.loads(out)

    def test_members_match_the_vocabulary(self):
        if not os.path.exists(VOCABULARY):
            self.skipTest("the shared vocabulary is not beside the checkout")
        vocabulary = vocabulary_members()
        for owner, members in OWN_MEMBERS.items():
            for member in members:
                self.assertNotIn(member, vocabulary.get(owner, {}), "now in the vocabulary: drop it from OWN_MEMBERS")
            vocabulary.setdefault(owner, {}).update(members)
        self.assertEqual(len([g for g in self.dump if g not in ("MainWindow", "PictureWindow")]), 28)
        for name, members in self.dump.items():
            with self.subTest(name):
                built = {m: ("c" if "callback" in v else "p") for m, v in members.items()}
                self.assertIn(name, vocabulary)
                self.assertEqual(sorted(set(built) - set(vocabulary[name])), [], "built, not in the vocabulary")
                self.assertEqual(sorted(set(vocabulary[name]) - set(built)), [], "in the vocabulary, not built")
                wrong = sorted(m for m in built if built[m] != vocabulary[name][m])
                self.assertEqual(wrong, [], "property/callback mix-up")

    def test_initial_values(self):
        for name, values in INITIAL.items():
            for member, expected in values.items():
                with self.subTest(f"{name}.{member}"):
                    self.assertEqual(self.dump[name][member]["value"], expected)
        if os.path.exists(VOCABULARY):
            self.assertEqual(initially_true(), INITIALLY_TRUE)
        for member in INITIALLY_TRUE:
            owners = [g for g in self.dump if member in self.dump[g]]
            with self.subTest(member):
                self.assertTrue(owners)
                for g in owners:
                    self.assertIs(self.dump[g][member]["value"], True)

    def test_every_other_property_starts_at_its_type_default(self):
        defaults = {"bool": False, "int": 0, "float": 0, "string": "", "model": [], "colour": "#00000000",
                    "image": None}
        for name, members in self.dump.items():
            for member, entry in members.items():
                if "callback" in entry or entry["kind"] != "property" or member in INITIAL.get(name, {}):
                    continue
                if entry["type"] in defaults and entry["value"] != defaults[entry["type"]]:
                    with self.subTest(f"{name}.{member}"):
                        # Only the values the definitions name may differ.
                        self.assertIn(member, INITIALLY_TRUE | {"rotate", "tab", "panel_kind", "picture_state",
                                                                  "content_kind", "entry_kind", "mode",
                                                                  "toolbar_selected", "command_action_kind",
                                                                  "look_theme_mode", "sync_stage", "selected",
                                                                  "color_scheme", "find_case", "find_accents",
                                                                  "find_archives", "find_index", "find_advanced",
                                                                  "find_extra_option", "security",
                                                                  "sync_delete_orphans", "sync_delete_first",
                                                                  "sync_ignore_seconds", "drop_toolbar",
                                                                  "reduce_motion"})


if __name__ == "__main__":
    uitest.main()
