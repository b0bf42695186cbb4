import QtQuick
import Orvanel.Ui

// The quick peek's "Open in the picture viewer".
Button {
    objectName: "peekOpenButton"
    text: qsTr("Open in the picture viewer")
    compact: true
    onClicked: PreviewState.open_picture()
}
