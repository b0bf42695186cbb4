import QtQuick
import Orvanel.Ui

// One item of the Details view: a cell per column under the column header,
// the hover, selection, drop-target and focus looks, the pointer gestures as
// callbacks (a press on a folder's expander toggles it) and the item tip.
Item {
    id: root
    property var row: FileList.empty_row
    property bool selected: false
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

    signal open()
    signal open_other()
    signal pressed(bool right_button, bool control, bool shift, bool alt)
    signal released()
    signal menu_at(real x, real y)
    signal drag_started()
    signal pointer_moved()
    signal zoom(int step)
    signal tip_opened()
    signal expand_toggled()
    signal rename_edited(string text)
    signal rename_finished(int code, string text)

    width: row_width
    height: Theme.row_height

    Accessible.role: Accessible.ListItem
    Accessible.name: row.name
    Accessible.description: qsTranslate("FileList", "%1, %2, modified %3").arg(row.type).arg(row.size).arg(row.modified)
    Accessible.selectable: true
    Accessible.selected: selected
    // The list's focused row has the keyboard for assistive technology.
    Accessible.focused: focused

    Rectangle {
        id: frame
        x: 4
        width: root.frame_width
        height: Theme.row_height
        radius: 4
        color: root.drop_target ? Theme.selection
            : !root.selected ? (root.hovered ? Theme.fill_hover : "transparent")
            : !root.list_active ? Theme.fill_neutral
            : root.hovered ? Theme.selection_strong : Theme.selection
        border.width: root.drop_target ? 1 : 0
        border.color: Theme.accent
        Behavior on color {
            ColorAnimation {
                duration: Theme.motion_fast
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0, 1, 1, 1]
            }
        }

        Rectangle {
            visible: root.selected
            y: (Theme.row_height - 16) / 2
            width: 3
            height: 16
            radius: 1.5
            color: root.list_active ? Theme.accent : Theme.text_secondary
        }
        // The Name cell, made once a row, lies in the place its column keeps
        // in the row of cells below.
        DetailsNameCell {
            x: root.name_cell_x - 4
            width: root.name_cell_width
            opacity: root.row.cut ? 0.5 : 1.0
            row: root.row
            show_expanders: root.show_expanders
            editing: root.editing
            rename_state: root.rename_state
            onExpand_toggled: root.expand_toggled()
            onRename_edited: text => root.rename_edited(text)
            onRename_finished: (code, text) => root.rename_finished(code, text)
        }
        // A text cell a column; the Name column's place is left to the Name cell above.
        DetailsCells {
            id: cells
            height: Theme.row_height
            opacity: root.row.cut ? 0.5 : 1.0
            columns: root.columns
            rows: root.rows_model
            row_index: root.row_index
            font_size: Theme.scaled_14
            font_family: Theme.text_font
            color: Theme.text_secondary
            // Made with the row for the usual three columns besides the Name.
            DetailsCell {}
            DetailsCell {}
            DetailsCell {}
        }
        Loader {
            active: root.focused
            width: root.frame_width
            height: Theme.row_height
            sourceComponent: FocusRing {}
        }
    }

    function drop_tip() {
        area.drop_tip()
    }

    ItemPointerArea {
        id: area
        width: root.row_width
        height: Theme.row_height
        row: root.row
        editing: root.editing
        pointer_memory: root.pointer_memory
        zone_start: root.show_expanders && root.row.is_folder ? root.name_cell_x + 8 + 16 * root.row.depth : -1
        onOpen: root.open()
        onOpen_other: root.open_other()
        onItem_pressed: (right, ctrl, shift, alt) => root.pressed(right, ctrl, shift, alt)
        onItem_released: root.released()
        onMenu_at: (x, y) => root.menu_at(x, y)
        onDrag_started: root.drag_started()
        onPointer_moved: root.pointer_moved()
        onExpand_toggled: root.expand_toggled()
        onZoom: step => root.zoom(step)
        onTip_opened: root.tip_opened()
    }
}
