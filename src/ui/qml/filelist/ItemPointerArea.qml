import QtQuick
import Orvanel.Ui

// The pointer over one item row, for every view: presses and releases, the
// right-click menu, drags past 4 px, double clicks, the middle button, the
// wheel with Ctrl (zoom) or in the List view (sideways), and the item tip
// after 700 ms of rest. Disabled while the item is renamed in place (a row
// that is its own area, whose editor lies inside it, takes neither buttons
// nor hover then instead).
MouseArea {
    id: area
    property var row: FileList.empty_row
    property bool editing: false
    // The wheel scrolls the List view sideways.
    property bool sideways: false
    // The view whose functions take the gestures with the row's index
    // (item_opened, item_pressed ...), where a row has one: handlers on the
    // row's side would cost every row a handler a gesture. Without a view the
    // signals below tell them.
    property var view: null
    property int row_index: -1
    // The area is the item's row itself (a Details row), rather than lying on it.
    property bool is_row: false
    // The item whose tip this is.
    function tip_scope() {
        return is_row ? area : parent
    }

    signal open()
    signal open_other()
    signal item_pressed(bool right_button, bool control, bool shift, bool alt)
    signal item_released()
    signal menu_at(real x, real y)
    signal drag_started()
    signal pointer_moved()
    signal scroll_by(real delta)
    signal zoom(int step)
    signal tip_opened()
    signal expand_toggled()

    // Press state, kept from a press to its release or to the start of a drag.
    property real press_x: 0
    property real press_y: 0
    property bool left_down: false
    property bool right_down: false
    property bool right_dragging: false
    property bool alt_down: false

    function opened(other) {
        if (view) view.item_opened(row_index, other)
        else if (other) open_other()
        else open()
    }
    function dragged() {
        if (view) view.item_dragged(row_index)
        else drag_started()
    }
    function far(mouse) {
        return Math.abs(mouse.x - press_x) > 4 || Math.abs(mouse.y - press_y) > 4
    }
    // Whether x lies on the item's folder expander, whose presses toggle the
    // folder: a Details row's answers from its cells; none here.
    function in_zone(x) {
        return false
    }

    enabled: !editing
    hoverEnabled: true
    acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
    onPressed: mouse => {
        if (mouse.button === Qt.MiddleButton)
            return
        if (mouse.button === Qt.LeftButton && in_zone(mouse.x)) {
            left_down = false
            if (view) view.expand_toggled(row_index)
            else expand_toggled()
            return
        }
        press_x = mouse.x
        press_y = mouse.y
        left_down = mouse.button === Qt.LeftButton
        right_down = mouse.button === Qt.RightButton
        alt_down = (mouse.modifiers & Qt.AltModifier) !== 0
        const right = mouse.button === Qt.RightButton
        const ctrl = (mouse.modifiers & Qt.ControlModifier) !== 0
        const shift = (mouse.modifiers & Qt.ShiftModifier) !== 0
        if (view) view.item_pressed(row_index, right, ctrl, shift, alt_down)
        else item_pressed(right, ctrl, shift, alt_down)
    }
    onReleased: mouse => {
        if (mouse.button === Qt.MiddleButton) {
            opened(true)
        } else if (mouse.button === Qt.RightButton) {
            if (!right_dragging) {
                const at = mapToItem(null, mouse.x, mouse.y)
                if (view) view.item_menu(row_index, at.x, at.y)
                else menu_at(at.x, at.y)
            }
            right_down = false
            right_dragging = false
        } else if (mouse.button === Qt.LeftButton) {
            if (left_down) {
                if (view) view.item_released(row_index)
                else item_released()
            }
            left_down = false
        }
    }
    onPositionChanged: mouse => {
        if (left_down && (pressedButtons & Qt.LeftButton) && far(mouse)) {
            left_down = false
            dragged()
        } else if (right_down && far(mouse)) {
            right_down = false
            right_dragging = true
            dragged()
        }
        if (pointer_seen(mouse.x, mouse.y))
            pointer_came = true
        if (view) view.probe(row_index, row.is_folder)
        else pointer_moved()
    }
    onDoubleClicked: mouse => {
        if (mouse.button !== Qt.LeftButton || in_zone(mouse.x))
            return
        opened(alt_down)
    }
    onWheel: wheel => {
        if (wheel.modifiers & Qt.ControlModifier) {
            const step = wheel.angleDelta.y > 0 ? 1 : -1
            if (view) view.zoom(step)
            else zoom(step)
        }
        else if (sideways)
            // Pixels when the device gives them, else 60 px a notch, as the file area.
            scroll_by(wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y
                      : wheel.angleDelta.y !== 0 ? wheel.angleDelta.y / 2
                      : wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.angleDelta.x / 2)
        else
            wheel.accepted = false
    }

    // Where the pointer was last seen in the window, shared by the items of
    // one list: the view's where there is a view, else this.
    property var pointer_memory: null
    // The pointer moved onto this item, rather than the item onto the pointer.
    property bool pointer_came: false
    // Where no item has seen the pointer yet, it moved here unless it has only
    // rested where the window appeared.
    function pointer_seen(x, y) {
        const at = mapToItem(null, x, y)
        const memory = view ? view.pointer_memory : pointer_memory
        const moved = isNaN(memory.x) ? TooltipState.pointer_moved
            : at.x !== memory.x || at.y !== memory.y
        memory.x = at.x
        memory.y = at.y
        return moved
    }
    onContainsMouseChanged: pointer_came = containsMouse && pointer_seen(mouseX, mouseY)

    // The item tip: gone on leave, press, rename, or when the row goes away.
    property bool tip_shown: false
    // The tip went while the pointer stayed (the row moved, or something opened over it): not again until it leaves.
    property bool tip_spent: false
    readonly property bool tip_ready: containsMouse && pointer_came && !pressed && !editing && InfoTipState.enabled
    function drop_tip() {
        if (tip_shown) {
            tip_shown = false
            InfoTipState.shown = false
        }
    }
    // The tip's timer and, while the tip shows, its watch (ItemTipTimer): by
    // its file, made only while the pointer rests on the item, since most
    // items never have the pointer rest on them.
    property Item tip_part: null
    onTip_readyChanged: {
        if (!tip_ready) {
            tip_spent = false
            drop_tip()
            if (tip_part) {
                tip_part.destroy()
                tip_part = null
            }
        } else if (!tip_part) {
            tip_part = Qt.createComponent("ItemTipTimer.qml").createObject(area, { area: area })
        }
    }
    // Where the tip opened, for its watch.
    property point tip_probe
    Component.onDestruction: drop_tip()
}
