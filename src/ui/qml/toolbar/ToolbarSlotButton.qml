import QtQuick
import Orvanel.Ui

// A toolbar item's button, made by its slot in it.
BarItem {
    required property ToolbarSlot slot
    visible: !slot.overflowing
    y: 4
    width: implicitWidth
    label: slot.label
    tooltip: slot.tooltip
    icon: slot.icon
    menu_arrow: slot.has_menu
    compact: slot.compact
    checkable: slot.checkable
    checked: slot.checked
    enabled: slot.item_enabled || CustomizeState.open
    onClicked: (x, y) => MainWindow.press_toolbar_item(slot.toolbar_index, slot.item_index, x, y)
    onContext_requested: (x, y) => MainWindow.show_toolbar_item_menu(slot.toolbar_index, slot.item_index, x, y)
}
