import QtQuick
import Orvanel.Ui

// The bubble above the hidden-items cell that names the hidden items: at
// least 220 px wide, its bottom 4 px above the cell.
Item {
    id: root
    property string text: ""
    readonly property real bubble_width: Math.max(label.implicitWidth + 16, 220)
    readonly property real bubble_height: label.implicitHeight + 12

    y: -(bubble_height + 4)
    width: bubble_width
    height: bubble_height
    z: 10

    DropShadow {
        width: root.bubble_width
        height: root.bubble_height
        blur: 8
        offset_y: 0
        radius: Theme.radius
        color: "#30000000"
    }
    Rectangle {
        objectName: "bubble"
        width: root.bubble_width
        height: root.bubble_height
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
        Text {
            id: label
            x: 8
            y: 4
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_12
            color: Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
