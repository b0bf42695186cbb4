"""The file list as assistive technology sees it, through AT-SPI on a private
D-Bus session: rows are list items named by the item with a description of
its type, size and date and their selected state; a group heading is a
button with its count; a sorted column title says so."""
import json
import uitest
from displays import COLUMNS, display, folder, globals_for, item

PANE = "display/DisplayPane.qml"


class FileListAccessibility(uitest.GalleryUnderX):
    component = PANE
    accessible = True

    @classmethod
    def gallery_args(cls):
        columns = [dict(COLUMNS[0], sort_mark=0, sort_level=0), COLUMNS[1], COLUMNS[2],
                   dict(COLUMNS[3], sort_mark=2, sort_level=2)]
        rows = [{"is_heading": True, "heading": "Texts", "group_count": 2},
                item("notes.txt", selected=True), item("todo.txt"),
                {"is_heading": True, "heading": "Folders", "group_count": 1}, folder("Photos")]
        g = globals_for(display(rows, columns=columns))
        return ["--size", "1000x400", "--props", json.dumps({"display": 0}), "--globals", json.dumps(g)]

    def test_rows_are_named_list_items_with_a_description(self):
        row = self.node(self.pyatspi.ROLE_LIST_ITEM, "notes.txt")
        self.assertIsNotNone(row)
        # The row's cells, each with its column's title, in the columns' order.
        self.assertEqual(row.description, "Modified: 2026-03-04 11:22, Type: Text document, Size: 12 KB")
        self.assertTrue(row.getState().contains(self.pyatspi.STATE_SELECTED))
        other = self.node(self.pyatspi.ROLE_LIST_ITEM, "todo.txt")
        self.assertFalse(other.getState().contains(self.pyatspi.STATE_SELECTED))
        # A folder has no size: nothing stands between the separators.
        photos = self.node(self.pyatspi.ROLE_LIST_ITEM, "Photos")
        self.assertEqual(photos.description, "Modified: 2026-03-04 11:22, Type: File folder")

    def test_group_headings_are_buttons_with_their_count(self):
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Texts, 2 items"))
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Folders, 1 item"))

    def test_column_titles_tell_the_sort(self):
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Name"))
        self.assertIsNotNone(self.node(self.pyatspi.ROLE_PUSH_BUTTON, "Size, sorted descending, sort key 2"))


class DetailsExpanderAccessibility(uitest.GalleryUnderX):
    """Where folders open in place, a folder's row has its expander button and
    a file's row has none; a folder with a label mark or a cloud badge keeps
    its expander beside them."""
    component = PANE
    accessible = True

    @classmethod
    def gallery_args(cls):
        rows = [item("notes.txt"), folder("Photos"), folder("Music", expanded=True), item("song.mp3", depth=1),
                folder("Work", label_colour=0xFF3030E0, label="Red"), folder("Shared", cloud=2),
                item("plan.txt", label_colour=0xFF3030E0, label="Red")]
        g = globals_for(display(rows, can_expand_folders=True))
        return ["--size", "1000x400", "--props", json.dumps({"display": 0}), "--globals", json.dumps(g)]

    def buttons_in(self, node):
        return self.named_in(node, self.pyatspi.ROLE_PUSH_BUTTON)

    def named_in(self, node, role):
        found = []
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None:
                continue
            if child.getRole() == role:
                found.append(child.name)
            found += self.named_in(child, role)
        return found

    def test_only_folder_rows_have_an_expander(self):
        for name, buttons in [("Photos", ["Open Photos here"]), ("Music", ["Close Music here"]),
                              ("notes.txt", []), ("song.mp3", []), ("Work", ["Open Work here"]),
                              ("Shared", ["Open Shared here"]), ("plan.txt", [])]:
            row = self.node(self.pyatspi.ROLE_LIST_ITEM, name)
            self.assertIsNotNone(row, name)
            self.assertEqual(self.buttons_in(row), buttons, name)

    def test_expanders_come_and_go_with_the_setting(self):
        # Turned off, no row has one; turned on again, the folder rows have
        # theirs again, before their other parts.
        shown = [("Photos", ["Open Photos here"]), ("notes.txt", []), ("Work", ["Open Work here"])]
        for allowed, expected in [(False, [(name, []) for name, _ in shown]), (True, shown)]:
            self.g.command(display=0, set={"can_expand_folders": allowed})
            for name, buttons in expected:
                uitest.until(lambda: self.buttons_in(self.node(self.pyatspi.ROLE_LIST_ITEM, name)) == buttons,
                             what=f"{name} with {buttons} while expanders are {'on' if allowed else 'off'}")
        row = self.node(self.pyatspi.ROLE_LIST_ITEM, "Work")
        children = [row.getChildAtIndex(i) for i in range(row.childCount)]
        self.assertEqual([c.name for c in children][:2], ["Open Work here", "Label: Red"])

    def test_the_label_mark_stands_beside_the_expander(self):
        for name, marks in [("Work", ["Label: Red"]), ("plan.txt", ["Label: Red"]), ("Photos", []), ("Shared", [])]:
            row = self.node(self.pyatspi.ROLE_LIST_ITEM, name)
            self.assertIsNotNone(row, name)
            self.assertEqual([n for n in self.named_in(row, self.pyatspi.ROLE_LABEL) if n.startswith("Label")],
                             marks, name)

    def test_a_rows_own_elements_come_before_its_cells(self):
        # The expander, the label mark and the cloud badge, as the row shows them,
        # then the icon and the texts of its cells.
        for name, own in [("Work", ["Open Work here", "Label: Red"]), ("Shared", ["Open Shared here", "On this device"]),
                          ("plan.txt", ["Label: Red"]), ("notes.txt", [])]:
            row = self.node(self.pyatspi.ROLE_LIST_ITEM, name)
            self.assertIsNotNone(row, name)
            children = [row.getChildAtIndex(i) for i in range(row.childCount)]
            texts = [c.name for c in children if c.getRole() != self.pyatspi.ROLE_IMAGE or c.name]
            self.assertEqual(texts[:len(own) + 1], own + [name], name)


if __name__ == "__main__":
    uitest.main_on_a_private_bus()
