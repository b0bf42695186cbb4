import QtQuick
import Orvanel.Ui

// One item of the chosen toolbar in the toolbar editor: a press selects it,
// a drag carries it onto a toolbar of the window (or off them).
CustomizeListRow {
    id: row
    property int row_index: 0
    draggable: true
    selected: CustomizeState.toolbar_position === row_index
    accessible_label: qsTr("Toolbar item %1").arg(label)
    onClicked: CustomizeState.toolbar_position = row_index
    onDrag_started: CustomizeState.toolbar_item_drag_started(-1, row_index)
}
