import QtQuick
import Orvanel.Ui

// The message under the in-place name editor: a red box with the message on
// one line, 28 px below the editor's top.
Rectangle {
    id: root
    property string message: ""

    y: 28
    width: label.implicitWidth + 16
    height: label.implicitHeight + 8
    radius: 4
    color: Theme.error

    Text {
        id: label
        x: 8
        y: 4
        text: root.message
        textFormat: Text.PlainText
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        color: Theme.text_on_accent
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
