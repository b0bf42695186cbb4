import QtQuick
import Orvanel.Ui

// One item of the Details view: a cell per column under the column header,
// the hover, selection, drop-target and focus looks, the pointer gestures
// handed to the view's functions for the row (a press on a folder's expander
// toggles it) and the item tip.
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

    // The display pane whose functions take the row's gestures (item_opened,
    // item_pressed ...), called with row_index: handlers on the view's side
    // would cost every row a connection a gesture.
    property var view: null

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
            onExpand_toggled: root.view.expand_toggled(root.row_index)
            onRename_edited: text => root.view.rename_edited(text)
            onRename_finished: (code, text) => root.view.rename_finished(root.row_index, code, text)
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
        onOpen: root.view.item_opened(root.row_index, false)
        onOpen_other: root.view.item_opened(root.row_index, true)
        onItem_pressed: (right, ctrl, shift, alt) => root.view.item_pressed(root.row_index, right, ctrl, shift, alt)
        onItem_released: root.view.item_released(root.row_index)
        onMenu_at: (x, y) => root.view.item_menu(root.row_index, x, y)
        onDrag_started: root.view.item_dragged(root.row_index)
        onPointer_moved: root.view.probe(root.row_index, root.row.is_folder)
        onExpand_toggled: root.view.expand_toggled(root.row_index)
        onZoom: step => root.view.zoom(step)
        onTip_opened: root.view.tip_opened(root.row_index)
    }
}
