import QtQuick
import Orvanel.Ui

// The keyboard focus ring: a 2-px ring of the text colour with a 1-px ring of
// the opposite colour inside it, both just outside the surrounded control.
Item {
    id: root
    property real radius: Theme.radius

    Rectangle {
        x: -3
        y: -3
        width: root.width + 6
        height: root.height + 6
        radius: root.radius + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.text

        Rectangle {
            x: 2
            y: 2
            width: root.width + 2
            height: root.height + 2
            radius: root.radius + 1
            color: "transparent"
            border.width: 1
            border.color: Theme.text_on_accent
        }
    }
}
