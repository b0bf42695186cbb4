import QtQuick
import Orvanel.Ui

// A toolbar item's edit area while Customize is open, over its slot: a press
// that moves more than 6 px sideways drags the item; the right button asks
// for its edit rows. A room shows its frame.
Item {
    property ToolbarSlot slot: null
    // Over the slot's part and its dimmed button's pointer area.
    z: 2
    anchors.fill: parent

    MouseArea {
        id: editOverlay
        objectName: "toolbarSlotEdit"
        property real press_x: 0
        visible: slot !== null && !slot.overflowing
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        preventStealing: true
        onPressed: mouse => {
            if (mouse.button === Qt.RightButton) {
                const at = mapToItem(null, mouse.x, mouse.y)
                MainWindow.show_toolbar_item_menu(slot.toolbar_index, slot.item_index, at.x, at.y)
                return
            }
            press_x = mouse.x
        }
        onPositionChanged: mouse => {
            if (!(pressedButtons & Qt.LeftButton) || CustomizeState.dragging)
                return
            if (Math.abs(mouse.x - press_x) > 6) {
                const at = mapToItem(null, mouse.x, mouse.y)
                const label = Rows.field(slot.bar_row.items, slot.item_index, "label")
                CustomizeState.drag_label = slot.kind === 2 ? qsTranslate("ToolbarSlot", "Separator")
                                          : slot.kind === 3 ? qsTranslate("ToolbarSlot", "Room")
                                          : label !== "" ? label
                                          : Rows.field(slot.bar_row.items, slot.item_index, "tooltip")
                CustomizeState.drag_x = at.x
                CustomizeState.drag_y = at.y
                CustomizeState.dragging = true
                CustomizeState.toolbar_item_drag_started(slot.toolbar_index, slot.item_index)
            }
        }
    }
    Rectangle {
        visible: slot !== null && slot.kind === 3
        anchors.fill: parent
        color: "transparent"
        radius: 4
        border.width: 1
        border.color: Theme.border
    }
}
