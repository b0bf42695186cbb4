import QtQuick
import Orvanel.Ui

// One choice of where folders go among files (a FolderPlacement value).
Button {
    property int placement: FolderPlacement.First
    height: 32
    style: ButtonStyle.Subtle
    checkable: true
    checked: MainWindow.format_folders === placement
    onClicked: MainWindow.format_dialog_set_folders(placement)
}
