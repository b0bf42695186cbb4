import QtQuick
import Orvanel.Ui

// One row of the folder tree: indented by its level, an expander slot (the
// chevron, or the busy glyph while its subfolders are listed), an icon slot
// (the folder glyph, the server glyph and the row's own pictures) and the
// name, or the tree's in-place name box while it is renamed. Clicks in the
// expander zone toggle; elsewhere they open the folder; a double click
// toggles an expandable row; a press moved more than 4 px starts a drag
// (all taken by its TreeRowFace).
// Assistive technology sees a tree item, expandable and expanded or not.
TreeRowItem {
    id: root
    // The name is the item's label (AccessibleItem's), which assistive
    // technology reads as the name too; the state the face draws (the icon,
    // level, open, loading, ftp and the marks below) is TreeRowItem's, and
    // so are its overlay and its parts' maker.
    // The row's place among the tree's rows (TreeRowItem's index), set by the
    // list as it makes or reuses the row (-1 as it lets the row go).
    readonly property alias row_index: root.index
    // The row's marks (the tree has the keyboard, the row is its current one,
    // both, it is renamed, a drag is over it) are set by TreeRowItem from the
    // parts' maker as the row's place or the tree's state changes; the
    // selection (selected) is the list's.
    // The parts that only some rows show at a time are made from the tree's
    // components (parts, its FolderTreeRowParts): a part written out in the
    // row would be made anew with every row, shown or not.
    // The tree's one name box and focus frame while this row has them, and
    // the row's rare parts, are the row's own children after the face, laid
    // in the face's place (4 px in on either side, see TreeRowFace): apart
    // from the face, so that assistive technology meets them as the row's
    // own elements beside the texts the face draws.

    // What the face tells of the pointer (TreeRowFace's kinds: a click, a
    // toggle, the menu at x, y in the window, a drag, a move), handed to the
    // tree with the row: one function of the row's type in place of a
    // handler of each in every row.
    function pointer(kind, x, y) {
        if (parts)
            parts.pointer(row_index, kind, x, y)
    }

    // The row's width and height are the tree's, set by its parts' maker.

    // The name assistive technology reads is the label (AccessibleItem's).
    Accessible.role: Accessible.TreeItem
    Accessible.selectable: true
    // Accessible.selected follows the selection from rare_parts' watch, and
    // Accessible.focused (the tree's current row has the keyboard for
    // assistive technology) is set by TreeRowItem with show_focus: no binding
    // each.

    // The parts that few rows show, made from the tree's components while the
    // row shows them and dropped after: the selection mark and the row's own
    // pictures (the picture and the mark laid over it). One watch for them
    // all (TreeRowItem's rare_parts): an inactive Loader or a hidden item in
    // every row weighed more than the rows that show one. It watches the
    // selection for assistive technology too, and the parts' maker (4), which
    // the row may get after the rest.
    // The parts made, [selection mark, pictures], once the row has made one.
    property var made_parts
    onRare_partsChanged: {
        Accessible.selected = selected
        if (parts === null)
            return
        let made = made_parts
        for (let i = 0; i < 2; ++i) {
            const wanted = (rare_parts & (1 << i)) !== 0
            if (wanted && !(made && made[i])) {
                if (!made)
                    made = made_parts = [null, null]
                made[i] = parts.make(i, root)
            } else if (!wanted && made && made[i]) {
                made[i].visible = false
                made[i].destroy()
                made[i] = null
            }
        }
    }

    // The background in the colour of the row's state, faded to each new
    // one, the chevron or the busy glyph, the folder or server glyph and the
    // name, drawn by one item, which takes the pointer over the whole row
    // (the clicks, the drag and the menu above); the parts few rows show are
    // made over it while needed (see rare_parts).
    // Its host is the row, its parent, which tells it of its changes.
    TreeRowFace {}
}
