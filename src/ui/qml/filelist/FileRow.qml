import QtQuick
import Orvanel.Ui

// One item of the List, Small icons, Large icons, Tiles and Thumbnails views:
// the box with its hover, selection, drop-target and focus looks, the body of
// the view, the pointer gestures as callbacks and the item tip after 700 ms.
Item {
    id: root
    // The row of the rows model (its roles: name, type, size, icon ...).
    property var row: FileList.empty_row
    property int view_mode: 1
    property bool selected: false
    // The line shows another item now (reused, or another folder's row): its
    // colour changes at once rather than fading from the last item's.
    property bool jump: false
    property bool list_active: true
    property bool drop_target: false
    property bool focused: false
    property bool editing: false
    property var rename_state
    property real thumb_size: 128
    property real row_width: 0
    property real row_height: 0
    // Each read of a property in a binding is a dependency of its own: what a
    // binding reads twice it reads once, into a constant.
    readonly property bool compact: {
        const mode = view_mode
        return mode === 1 || mode === 2
    }
    readonly property real frame_width: row_width - 4
    readonly property real frame_height: compact ? row_height : row_height - 4
    readonly property bool hovered: area.containsMouse
    // Where the pointer was last seen, shared by the items of the list (see ItemPointerArea).
    property var pointer_memory: ({ x: NaN, y: NaN })

    signal open()
    signal open_other()
    signal pressed(bool right_button, bool control, bool shift, bool alt)
    signal released()
    signal menu_at(real x, real y)
    signal drag_started()
    signal pointer_moved()
    signal scroll_by(real delta)
    signal zoom(int step)
    signal tip_opened()
    signal rename_edited(string text)
    signal rename_finished(int code, string text)

    width: row_width
    height: row_height

    Accessible.role: Accessible.ListItem
    Accessible.name: row.name
    Accessible.description: {
        const item = row
        return qsTranslate("FileList", "%1, %2, modified %3").arg(item.type).arg(item.size).arg(item.modified)
    }
    Accessible.selectable: true
    Accessible.selected: selected
    // The list's focused row has the keyboard for assistive technology.
    Accessible.focused: focused

    Rectangle {
        id: box
        x: 2
        y: root.compact ? 0 : 2
        width: root.frame_width
        height: root.frame_height
        radius: 4
        color: {
            const selected = root.selected
            return root.drop_target ? Theme.selection
                : selected && root.list_active ? (root.hovered ? Theme.selection_strong : Theme.selection)
                : selected ? Theme.fill_neutral
                : root.hovered ? Theme.fill_hover : "transparent"
        }
        border.width: root.drop_target ? 1 : root.selected && !root.compact ? 2 : 0
        border.color: root.drop_target || root.list_active ? Theme.accent : Theme.text_secondary
        Behavior on color {
            enabled: !root.jump
            ColorAnimation {
                duration: Theme.motion_fast
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0, 1, 1, 1]
            }
        }

        // The selected row's bar; its place is worked out only while it is there.
        Loader {
            active: root.selected && root.compact
            sourceComponent: Rectangle {
                y: (root.frame_height - 16) / 2
                width: 3
                height: 16
                radius: 1.5
                color: root.list_active ? Theme.accent : Theme.text_secondary
            }
        }
        // The body of the view: one loader whose component follows the view mode.
        Loader {
            sourceComponent: root.compact ? small_body
                : root.view_mode === 3 || root.view_mode === 5 ? large_body
                : root.view_mode === 4 ? tile_body : null
        }
        Component {
            id: small_body
            SmallItemCell {
                row: root.row
                editing: root.editing
                rename_state: root.rename_state
                width: root.frame_width
                height: root.frame_height
                onRename_edited: text => root.rename_edited(text)
                onRename_finished: (code, text) => root.rename_finished(code, text)
            }
        }
        Component {
            id: large_body
            LargeItemCell {
                row: root.row
                view_mode: root.view_mode
                editing: root.editing
                rename_state: root.rename_state
                thumb_size: root.thumb_size
                width: root.frame_width
                height: root.frame_height
                onRename_edited: text => root.rename_edited(text)
                onRename_finished: (code, text) => root.rename_finished(code, text)
            }
        }
        Component {
            id: tile_body
            TileItemCell {
                row: root.row
                editing: root.editing
                rename_state: root.rename_state
                width: root.frame_width
                height: root.frame_height
                onRename_edited: text => root.rename_edited(text)
                onRename_finished: (code, text) => root.rename_finished(code, text)
            }
        }
        Loader {
            active: root.focused
            width: root.frame_width
            height: root.frame_height
            sourceComponent: FocusRing {}
        }
    }

    function drop_tip() {
        area.drop_tip()
    }

    ItemPointerArea {
        id: area
        width: root.row_width
        height: root.row_height
        row: root.row
        editing: root.editing
        pointer_memory: root.pointer_memory
        sideways: root.view_mode === 1
        onOpen: root.open()
        onOpen_other: root.open_other()
        onItem_pressed: (right, ctrl, shift, alt) => root.pressed(right, ctrl, shift, alt)
        onItem_released: root.released()
        onMenu_at: (x, y) => root.menu_at(x, y)
        onDrag_started: root.drag_started()
        onPointer_moved: root.pointer_moved()
        onScroll_by: delta => root.scroll_by(delta)
        onZoom: step => root.zoom(step)
        onTip_opened: root.tip_opened()
    }
}
