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
    property bool list_active: true
    property bool drop_target: false
    property bool focused: false
    property bool editing: false
    property var rename_state
    property real thumb_size: 128
    property real row_width: 0
    property real row_height: 0
    readonly property bool compact: view_mode === 1 || view_mode === 2
    readonly property real frame_width: row_width - 4
    readonly property real frame_height: compact ? row_height : row_height - 4
    readonly property bool hovered: area.containsMouse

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
    Accessible.description: qsTranslate("FileList", "%1, %2, modified %3").arg(row.type).arg(row.size).arg(row.modified)
    Accessible.selectable: true
    Accessible.selected: selected

    Rectangle {
        id: box
        x: 2
        y: root.compact ? 0 : 2
        width: root.frame_width
        height: root.frame_height
        radius: 4
        color: root.drop_target ? Theme.selection
            : root.selected && root.list_active ? (root.hovered ? Theme.selection_strong : Theme.selection)
            : root.selected ? Theme.fill_neutral
            : root.hovered ? Theme.fill_hover : "transparent"
        border.width: root.drop_target ? 1 : root.selected && !root.compact ? 2 : 0
        border.color: root.drop_target || root.list_active ? Theme.accent : Theme.text_secondary
        Behavior on color {
            ColorAnimation {
                duration: Theme.motion_fast
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0, 1, 1, 1]
            }
        }

        Loader {
            active: root.selected && root.compact
            y: (root.frame_height - 16) / 2
            sourceComponent: Rectangle {
                width: 3
                height: 16
                radius: 1.5
                color: root.list_active ? Theme.accent : Theme.text_secondary
            }
        }
        Loader {
            active: root.compact
            sourceComponent: SmallItemCell {
                row: root.row
                view_mode: root.view_mode
                editing: root.editing
                rename_state: root.rename_state
                thumb_size: root.thumb_size
                row_width: root.row_width
                frame_width: root.frame_width
                frame_height: root.frame_height
                onRename_edited: text => root.rename_edited(text)
                onRename_finished: (code, text) => root.rename_finished(code, text)
            }
        }
        Loader {
            active: root.view_mode === 3 || root.view_mode === 5
            sourceComponent: LargeItemCell {
                row: root.row
                view_mode: root.view_mode
                editing: root.editing
                rename_state: root.rename_state
                thumb_size: root.thumb_size
                row_width: root.row_width
                frame_width: root.frame_width
                frame_height: root.frame_height
                onRename_edited: text => root.rename_edited(text)
                onRename_finished: (code, text) => root.rename_finished(code, text)
            }
        }
        Loader {
            active: root.view_mode === 4
            sourceComponent: TileItemCell {
                row: root.row
                view_mode: root.view_mode
                editing: root.editing
                rename_state: root.rename_state
                thumb_size: root.thumb_size
                row_width: root.row_width
                frame_width: root.frame_width
                frame_height: root.frame_height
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

    // Press state, kept from a press to its release or to the start of a drag.
    property real press_x: 0
    property real press_y: 0
    property bool left_down: false
    property bool right_down: false
    property bool right_dragging: false
    property bool alt_down: false

    function far(mouse) {
        return Math.abs(mouse.x - press_x) > 4 || Math.abs(mouse.y - press_y) > 4
    }

    MouseArea {
        id: area
        width: root.row_width
        height: root.row_height
        enabled: !root.editing
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        onPressed: mouse => {
            if (mouse.button === Qt.MiddleButton)
                return
            root.press_x = mouse.x
            root.press_y = mouse.y
            root.left_down = mouse.button === Qt.LeftButton
            root.right_down = mouse.button === Qt.RightButton
            root.alt_down = (mouse.modifiers & Qt.AltModifier) !== 0
            root.pressed(mouse.button === Qt.RightButton, (mouse.modifiers & Qt.ControlModifier) !== 0,
                         (mouse.modifiers & Qt.ShiftModifier) !== 0, root.alt_down)
        }
        onReleased: mouse => {
            if (mouse.button === Qt.MiddleButton) {
                root.open_other()
            } else if (mouse.button === Qt.RightButton) {
                if (!root.right_dragging) {
                    const at = mapToItem(null, mouse.x, mouse.y)
                    root.menu_at(at.x, at.y)
                }
                root.right_down = false
                root.right_dragging = false
            } else if (mouse.button === Qt.LeftButton) {
                if (root.left_down)
                    root.released()
                root.left_down = false
            }
        }
        onPositionChanged: mouse => {
            if (root.left_down && (pressedButtons & Qt.LeftButton) && root.far(mouse)) {
                root.left_down = false
                root.drag_started()
            } else if (root.right_down && root.far(mouse)) {
                root.right_down = false
                root.right_dragging = true
                root.drag_started()
            }
            root.pointer_moved()
        }
        onDoubleClicked: mouse => {
            if (mouse.button !== Qt.LeftButton)
                return
            if (root.alt_down)
                root.open_other()
            else
                root.open()
        }
        onWheel: wheel => {
            if (wheel.modifiers & Qt.ControlModifier) {
                root.zoom(wheel.angleDelta.y > 0 ? 1 : -1)
            } else if (root.view_mode === 1) {
                root.scroll_by(wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : wheel.angleDelta.x)
            } else {
                wheel.accepted = false
            }
        }
    }

    // The item tip: after 700 ms of rest on the row; gone on leave, press,
    // rename, or when the row goes away.
    property bool tip_shown: false
    readonly property bool tip_ready: area.containsMouse && !area.pressed && !editing && InfoTipState.enabled
    function drop_tip() {
        if (tip_shown) {
            tip_shown = false
            InfoTipState.shown = false
        }
    }
    onTip_readyChanged: {
        if (!tip_ready)
            drop_tip()
    }
    Timer {
        interval: 700
        repeat: true
        running: root.tip_ready && !root.tip_shown
        onTriggered: {
            root.tip_shown = true
            InfoTipState.title = root.row.name
            let detail = root.row.type
            if (root.row.size !== "")
                detail += "\n" + qsTranslate("FileList", "Size: %1").arg(root.row.size)
            if (root.row.modified !== "")
                detail += "\n" + qsTranslate("FileList", "Modified: %1").arg(root.row.modified)
            InfoTipState.text = detail
            const at = area.mapToItem(null, area.mouseX, area.mouseY)
            InfoTipState.x = at.x
            InfoTipState.y = at.y
            InfoTipState.shown = true
            root.tip_opened()
        }
    }
    Component.onDestruction: drop_tip()
}
