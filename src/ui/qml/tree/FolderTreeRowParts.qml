import QtQuick
import Orvanel.Ui

// What the rows of one folder tree make while they show it, made from one
// set of components for the tree (see FolderTreeRow's rare_parts): the
// selection mark and the 16 px picture with the mark laid over it. Never
// drawn itself. The tree's state the rows are marked by (the current row,
// the renamed one, the one under a drag, the keyboard) is TreeRowParts'.
TreeRowParts {
    visible: false
    // The display the tree belongs to, which its rows tell the drop probe.
    property int display_index: 0
    // The pointer in a row (see FolderTreeRow.pointer).
    signal pointer(int row, int kind, real x, real y)
    // Part `kind` (0 or 1) of `row`, in the row, laid in its face's place
    // (4 px in).
    function make(kind, row) {
        return [selection_mark, pictures][kind].createObject(row, { row: row })
    }
    readonly property Component selection_mark: Component {
        Rectangle {
            required property Item row
            objectName: "selection_mark"
            x: 4
            y: (row.height - 16) / 2
            width: 3
            height: 16
            radius: 1.5
            color: row.tree_focused ? Theme.accent : Theme.dark ? "#c8c8c8" : "#5c5c5c"
        }
    }
    readonly property Component pictures: Component {
        Item {
            required property Item row
            objectName: "icon_picture"
            x: 4 + row.level * 16 + 32
            y: (row.height - 16) / 2
            width: 16
            height: 16
            PictureItem {
                visible: Pictures.width(parent.row.icon) > 0
                width: 16
                height: 16
                image: parent.row.icon
            }
            PictureItem {
                visible: Pictures.width(parent.row.overlay) > 0
                width: 16
                height: 16
                image: parent.row.overlay
            }
        }
    }
}
