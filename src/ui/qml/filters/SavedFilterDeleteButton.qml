import QtQuick
import Orvanel.Ui

// Deletes the saved filter loaded in the filter editor; there only while one is.
Button {
    objectName: "deleteSavedFilter"
    text: qsTr("Delete")
    tooltip: qsTr("Delete this saved filter")
    style: ButtonStyle.Subtle
    height: 32
    onClicked: FilterState.delete_saved()
}
