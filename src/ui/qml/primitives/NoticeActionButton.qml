import QtQuick
import Orvanel.Ui

// The notice's action button ("Undo"): its label plus 12 px each side, 32 px high.
Rectangle {
    id: root
    property string text: ""
    signal clicked()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 32
    width: implicitWidth
    height: 32
    radius: Theme.radius
    border.width: 1
    border.color: Theme.border
    color: area.containsMouse ? Theme.surface_hover : Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    Text {
        id: label
        x: (root.width - implicitWidth) / 2
        y: (32 - implicitHeight) / 2
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        color: Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: root.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
