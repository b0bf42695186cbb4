import QtQuick
import Orvanel.Ui

// A toolbar item's button, made by its slot (ToolbarSlot) in it.
BarItem {
    id: button
    required property ToolbarSlot slot
    // Given as the button is made, and kept: the handlers need no guard. Its
    // label, tooltip, icon, arrow, toggle, whether it shows, whether it is
    // compact and whether it is enabled are given by the slot, as they change.
    y: 4
    onClicked: (x, y) => {
        MainWindow.press_toolbar_item(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
    onContext_requested: (x, y) => {
        MainWindow.show_toolbar_item_menu(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
}
