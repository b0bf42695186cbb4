import QtQuick
import Orvanel.Ui

// A group or a type of the File types page: a press makes it the chosen entry.
CustomizeListRow {
    property int row_index: 0
    selected: CustomizeState.group_selected === row_index
    accessible_label: label
    onClicked: CustomizeState.types_refresh_row(row_index)
}
