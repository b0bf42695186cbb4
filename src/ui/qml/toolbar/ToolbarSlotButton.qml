import QtQuick
import Orvanel.Ui

// A toolbar item's button, made by its slot (ToolbarSlot) in it, which keeps
// its label, tooltip, icon, arrow, compact and checked states copied on.
BarItem {
    id: button
    required property ToolbarSlot slot
    // Given as the button is made, and kept: the bindings need no guard.
    visible: !slot.overflowing
    y: 4
    enabled: slot.item_enabled || CustomizeState.open
    onClicked: (x, y) => {
        MainWindow.press_toolbar_item(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
    onContext_requested: (x, y) => {
        MainWindow.show_toolbar_item_menu(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
}
