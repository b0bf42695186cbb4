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
    property var columns
    property var rename_state
    property real row_width: 0
    readonly property real frame_width: row_width - 8
    readonly property bool hovered: area.containsMouse
    // Where the pointer was last seen, shared by the items of the list (see ItemPointerArea).
    property var pointer_memory: ({ x: NaN, y: NaN })
    // Where the Name cell starts in the row (for the expander's zone) and its width.
    property real name_cell_x: 4
    property real name_cell_width: 0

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
        Row {
            opacity: root.row.cut ? 0.5 : 1.0
            Repeater {
                model: root.columns
                // A cell a column: its text, or for the Name column the empty
                // place the Name cell above lies in.
                delegate: Text {
                    id: cell
                    required property var model
                    readonly property int order_key: model.order_key
                    readonly property bool right_aligned: model.right_aligned
                    readonly property string role: FileList.cell_role(order_key, model.property_slot)
                    function place_name_cell() {
                        if (order_key !== 0)
                            return
                        root.name_cell_x = 4 + x
                        root.name_cell_width = width
                    }
                    onXChanged: place_name_cell()
                    onWidthChanged: place_name_cell()
                    onOrder_keyChanged: place_name_cell()
                    width: order_key === 0 ? model.width - 4 : model.width
                    height: Theme.row_height
                    leftPadding: 8
                    rightPadding: 8
                    // A row that went away reads no value.
                    text: order_key !== 0 && role !== "" ? (root.row[role] ?? "") : ""
                    textFormat: Text.PlainText
                    horizontalAlignment: right_aligned ? Text.AlignRight : Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    // A location keeps its start and its end, where folders differ (7: Location).
                    elide: order_key === 7 ? Text.ElideMiddle : Text.ElideRight
                    wrapMode: Text.NoWrap
                    font.pixelSize: Theme.scaled_14
                    font.family: Theme.text_font
                    color: Theme.text_secondary
                    Accessible.ignored: order_key === 0
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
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
