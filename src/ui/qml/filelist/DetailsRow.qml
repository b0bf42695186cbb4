import QtQuick
import Orvanel.Ui

// One item of the Details view: a cell per column under the column header,
// the hover, selection, drop-target and focus looks, the pointer gestures
// handed to the view's functions for the row (a press on a folder's expander
// toggles it) and the item tip.
Item {
    id: root
    // The model's row; null once it is gone while the line's own row stays a
    // moment (a line going away): what reads it then reads nothing.
    property var row: FileList.empty_row
    property bool selected: false
    // The line shows another item now (reused, or another folder's row): its
    // colour changes at once rather than fading from the last item's.
    property bool jump: false
    property bool list_active: true
    property bool drop_target: false
    property bool focused: false
    property bool editing: false
    property bool show_expanders: false
    property var columns: null
    // The rows model and this row's index in it: where the column cells read their texts.
    property var rows_model: null
    property int row_index: -1
    property var rename_state
    property real row_width: 0
    readonly property real frame_width: row_width - 8
    readonly property bool hovered: area.containsMouse
    // Where the pointer was last seen, shared by the items of the list (see ItemPointerArea).
    property var pointer_memory: ({ x: NaN, y: NaN })
    // Where the Name cell starts in the row (for the expander's zone) and its width.
    readonly property real name_cell_x: 4 + cells.name_x
    readonly property real name_cell_width: cells.name_width

    // The display pane whose functions take the row's gestures (item_opened,
    // item_pressed ...), called with row_index: handlers on the view's side
    // would cost every row a connection a gesture.
    property var view: null

    width: row_width
    height: Theme.row_height

    Accessible.role: Accessible.ListItem
    Accessible.name: cells.name
    // The description is the row's cells, each with its column's title (DetailsCells).
    Accessible.selectable: true
    Accessible.selected: selected
    // The list's focused row has the keyboard for assistive technology.
    Accessible.focused: focused

    Rectangle {
        id: frame
        x: 4
        width: root.frame_width
        height: root.height
        radius: 4
        border.width: root.drop_target ? 1 : 0
        border.color: Theme.accent
        ColorFade on color {
            to: root.drop_target ? Theme.selection
                : !root.selected ? (root.hovered ? Theme.fill_hover : "transparent")
                : !root.list_active ? Theme.fill_neutral
                : root.hovered ? Theme.selection_strong : Theme.selection
            duration: Theme.motion_fast
            jump: root.jump
        }

        // The Name cell, in the place its column keeps in the row of cells
        // below: indented by the item's depth, the folder expander (while
        // expanders are shown), the icon with the label mark, the cloud badge
        // after the name (which the cells below draw), or the in-place editor
        // after the icon.
        Item {
            id: name_cell
            readonly property real start: 8 + 16 * cells.depth
            readonly property real icon_x: start + (root.show_expanders ? 24 : 0)
            readonly property real name_x: icon_x + 24
            readonly property bool badge: cells.cloud > 0 && !root.editing

            x: root.name_cell_x - 4
            width: root.name_cell_width
            height: root.height
            opacity: cells.cut ? 0.5 : 1.0

            // The folder expander, shown on a folder's row while expanders are
            // shown: one drawn item a row (a file's row has no chevron, nothing
            // to press, and nothing for assistive technology there). Drawn above
            // the icon with what only some rows show, made only on those (the
            // label mark, the cloud badge and the in-place editor; the mark lies
            // on the icon), first among the cell's elements for assistive
            // technology.
            readonly property bool expander_shown: root.show_expanders && cells.is_folder
            readonly property bool more_shown: cells.labelled || name_cell.badge || root.editing
            FolderExpander {
                z: 1
                visible: name_cell.expander_shown
                x: name_cell.start
                // A line going away may lose its model's row before this goes: its fields then read undefined.
                expanded: root.row !== null && root.row.expanded === true
                Accessible.role: Accessible.Button
                Accessible.ignored: !name_cell.expander_shown
                Accessible.name: !name_cell.expander_shown ? ""
                    : expanded ? qsTranslate("FileList", "Close %1 here").arg(cells.name)
                    : qsTranslate("FileList", "Open %1 here").arg(cells.name)
                Accessible.onPressAction: {
                    if (name_cell.expander_shown)
                        root.view.expand_toggled(root.row_index)
                }
            }
            Loader {
                z: 1
                active: name_cell.more_shown
                sourceComponent: Item {
                    Loader {
                        active: root.row !== null && root.row.label_colour !== 0
                        x: name_cell.icon_x + 10
                        y: Theme.row_height / 2 + 1
                        sourceComponent: Rectangle {
                            width: 9
                            height: 9
                            radius: 4.5
                            color: root.row ? FileList.packed_colour(root.row.label_colour) : "transparent"
                            border.width: 1.5
                            border.color: Theme.surface
                            Accessible.role: Accessible.StaticText
                            Accessible.name: qsTranslate("FileList", "Label: %1").arg(root.row ? root.row.label : "")
                            Accessible.ignored: !visible
                        }
                    }
                    Loader {
                        active: name_cell.badge
                        x: name_cell.name_x + cells.name_drawn_width + 8
                        y: (root.height - 16) / 2
                        sourceComponent: CloudGlyph {
                            readonly property int cloud: root.row ? root.row.cloud : 0
                            width: 16
                            height: 16
                            color: cloud === 3 ? Theme.accent : Theme.text_secondary
                            fill: cloud === 1 ? "transparent" : color
                            Accessible.role: Accessible.Graphic
                            Accessible.name: cloud === 1 ? qsTranslate("FileList", "Online only")
                                : cloud === 2 ? qsTranslate("FileList", "On this device")
                                : qsTranslate("FileList", "Always on this device")
                        }
                    }
                    Loader {
                        active: root.editing
                        x: name_cell.name_x
                        y: (Theme.row_height - 24) / 2
                        width: Math.max(96, name_cell.width - name_cell.name_x - 8)
                        sourceComponent: InlineRenameEditor {
                            request: root.rename_state
                            onRename_edited: text => root.view.rename_edited(text)
                            onRename_finished: (code, text) => root.view.rename_finished(root.row_index, code, text)
                        }
                    }
                }
            }
            Image {
                id: picture
                x: name_cell.icon_x
                y: (root.height - 16) / 2
                width: 16
                height: 16
                source: cells.icon
                visible: status === Image.Ready
                asynchronous: true
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 16
                sourceSize.height: 16
                Accessible.role: Accessible.Graphic
            }
            // Until the picture is ready: the drawn folder or page.
            FileIcon {
                visible: picture.status !== Image.Ready
                folder: cells.is_folder
                x: name_cell.icon_x
                y: (root.height - 16) / 2
                width: 16
                height: 16
                color: cells.color
            }
        }
        // The name and the text cells of the other columns, drawn by one item;
        // the rest of the Name column's place is the Name cell's above.
        DetailsCells {
            id: cells
            height: root.height
            opacity: cells.cut ? 0.5 : 1.0
            columns: root.columns
            rows: root.rows_model
            row_index: root.row_index
            theme_look: true
            // The name after the icon, in the room the badge leaves it.
            name_start: name_cell.name_x
            name_room: name_cell.width - name_cell.name_x - 8 - (name_cell.badge ? 24 : 0)
            name_shown: !root.editing
        }
    }
    // The selected row's mark and the focused row's ring (DetailsRowMarks), by
    // its file: made only on those rows, above the cells.
    readonly property bool marked: selected || focused
    property Item marks: null
    onMarkedChanged: {
        if (marked && !marks) {
            marks = Qt.createComponent("DetailsRowMarks.qml").createObject(frame, { row: root })
        } else if (!marked && marks) {
            marks.visible = false
            marks.destroy()
            marks = null
        }
    }

    function drop_tip() {
        area.drop_tip()
    }

    ItemPointerArea {
        id: area
        width: root.row_width
        height: root.height
        row: root.row
        editing: root.editing
        pointer_memory: root.pointer_memory
        zone_start: root.show_expanders && cells.is_folder ? root.name_cell_x + 8 + 16 * cells.depth : -1
        view: root.view
        row_index: root.row_index
    }
}
