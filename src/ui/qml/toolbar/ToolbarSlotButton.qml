import QtQuick
import Orvanel.Ui

// A toolbar item's button, made by its slot (ToolbarSlot) in it.
BarItem {
    id: button
    required property ToolbarSlot slot
    // Given as the button is made, and kept: the bindings need no guard. Its
    // label, tooltip, icon, arrow, toggle and whether it shows are given by
    // the slot, as they change.
    y: 4
    compact: slot.kind === 0 && !slot.always_labelled
             && (slot.bar_row.fit_level === 2 || (slot.bar_row.fit_level === 1 && !slot.labelled_when_compact))
    enabled: slot.model.enabled || CustomizeState.open
    onClicked: (x, y) => {
        MainWindow.press_toolbar_item(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
    onContext_requested: (x, y) => {
        MainWindow.show_toolbar_item_menu(button.slot.toolbar_index, button.slot.item_index, x, y)
    }
}
