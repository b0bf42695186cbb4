import QtQuick
import Orvanel.Ui

// A toolbar item's button, made by its slot (ToolbarSlot) in it.
BarItem {
    id: button
    property ToolbarSlot slot: null
    visible: slot !== null && !slot.overflowing
    y: 4
    width: implicitWidth
    label: slot ? slot.label : ""
    tooltip: slot ? slot.tooltip : ""
    icon: slot ? slot.icon : 0
    menu_arrow: slot !== null && slot.has_menu
    compact: slot !== null && slot.compact
    checkable: slot !== null && slot.checkable
    checked: slot !== null && slot.checked
    enabled: slot !== null && slot.item_enabled || CustomizeState.open
    onClicked: (x, y) => {
        if (button.slot)
            MainWindow.press_toolbar_item(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
    onContext_requested: (x, y) => {
        if (button.slot)
            MainWindow.show_toolbar_item_menu(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
}
