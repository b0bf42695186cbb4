import QtQuick
import Orvanel.Ui

// A command of the Hotkeys page: a press makes it the chosen one.
CustomizeListRow {
    property int row_index: 0
    selected: CustomizeState.hotkeys_command === row_index
    accessible_label: qsTr("Keys of %1").arg(label)
    onClicked: CustomizeState.hotkeys_refresh_command(row_index)
}
