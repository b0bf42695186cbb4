import QtQuick
import Orvanel.Ui

// A toolbar item's button, made by its slot (ToolbarSlot) in it.
BarItem {
    id: button
    required property ToolbarSlot slot
    // Given as the button is made, and kept: the bindings need no guard.
    visible: !slot.overflowing
    y: 4
    label: slot.label
    tooltip: slot.tooltip
    icon: slot.icon
    menu_arrow: slot.has_menu
    compact: slot.compact
    checkable: slot.checkable
    checked: slot.checked
    enabled: slot.model.enabled || CustomizeState.open
    onClicked: (x, y) => {
        MainWindow.press_toolbar_item(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
    onContext_requested: (x, y) => {
        MainWindow.show_toolbar_item_menu(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
}
