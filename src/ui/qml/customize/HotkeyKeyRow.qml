import QtQuick
import Orvanel.Ui

// One of the chosen command's keys: a press selects it, for Remove.
CustomizeListRow {
    property int row_index: 0
    selected: CustomizeState.hotkey_selected === row_index
    accessible_label: qsTr("Hotkey %1, %2").arg(label).arg(detail)
    onClicked: CustomizeState.hotkey_selected = row_index
}
