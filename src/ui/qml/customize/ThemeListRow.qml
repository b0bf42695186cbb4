import QtQuick
import Orvanel.Ui

// A theme of the Look page: a press selects it, a double click applies it.
CustomizeListRow {
    property int row_index: 0
    selected: CustomizeState.theme_selected === row_index
    accessible_label: qsTr("Theme %1").arg(label)
    onClicked: CustomizeState.theme_selected = row_index
    onDouble_clicked: {
        CustomizeState.theme_selected = row_index
        CustomizeState.look_apply()
    }
}
