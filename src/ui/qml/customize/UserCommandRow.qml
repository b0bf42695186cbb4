import QtQuick
import Orvanel.Ui

// One of the user's own commands: a press opens it in the editor.
CustomizeListRow {
    property int row_index: 0
    selected: CustomizeState.user_command_selected === row_index
    accessible_label: qsTr("Your command %1").arg(label)
    onClicked: CustomizeState.command_details(row_index)
}
