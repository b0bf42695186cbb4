import QtQuick
import Orvanel.Ui

// "Open in the picture viewer", as wide as the content.
Button {
    objectName: "openButton"
    text: qsTr("Open in the picture viewer")
    compact: true
    width: Math.max(parent ? parent.width : 0, implicitWidth)
    onClicked: PreviewState.open_picture()
}
