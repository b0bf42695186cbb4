import QtQuick
import Orvanel.Ui

// One entry the chosen group or type puts in the item menu: a press selects it, for Remove.
CustomizeListRow {
    property int row_index: 0
    selected: CustomizeState.type_menu_selected === row_index
    accessible_label: qsTr("Menu item %1").arg(label)
    onClicked: CustomizeState.type_menu_selected = row_index
}
