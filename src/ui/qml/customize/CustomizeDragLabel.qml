import QtQuick
import Orvanel.Ui

// The label that follows the pointer while a command or a toolbar item is
// dragged: 12 px right of and 10 px below the pointer, over everything, and
// never in the way of the pointer.
Item {
    id: root
    objectName: "customizeDragLabel"
    anchors.fill: parent
    enabled: false

    Rectangle {
        objectName: "customizeDragBox"
        x: CustomizeState.drag_x + 12
        y: CustomizeState.drag_y + 10
        width: text.implicitWidth + 16
        height: 24
        radius: 4
        color: Theme.accent
        opacity: 0.9
        Text {
            id: text
            x: 8
            y: (24 - height) / 2
            text: CustomizeState.drag_label
            textFormat: Text.PlainText
            color: Theme.dark ? "#ff000000" : "#ffffffff"
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
        }
    }
}
