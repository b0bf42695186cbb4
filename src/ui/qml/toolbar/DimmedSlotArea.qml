import QtQuick
import Orvanel.Ui

// Over a toolbar item's dimmed button (made by its ToolbarSlot while the
// button is dimmed): the button takes no pointer, and a right click here
// still asks for the item's menu.
MouseArea {
    id: area
    property ToolbarSlot slot: null
    z: 1
    anchors.fill: area.slot ? area.slot.part : undefined
    acceptedButtons: Qt.RightButton
    onReleased: mouse => {
        if (!area.slot)
            return
        const at = mapToItem(null, mouse.x, mouse.y)
        MainWindow.show_toolbar_item_menu(area.slot.toolbar_index, area.slot.item_index, at.x, at.y)
    }
}
