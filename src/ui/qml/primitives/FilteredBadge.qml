import QtQuick
import Orvanel.Ui

// The "Filtered" badge of a display's status strip while a filter is in force.
Rectangle {
    id: root
    y: 3
    width: label.implicitWidth + 12
    height: 18
    radius: Theme.radius
    color: Theme.attention_background
    border.width: 1
    border.color: Theme.border

    Text {
        id: label
        x: (root.width - width) / 2
        y: (18 - height) / 2
        text: qsTr("Filtered")
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_12
        color: Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
