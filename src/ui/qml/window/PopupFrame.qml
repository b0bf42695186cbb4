import QtQuick
import Orvanel.Ui

// The tooltip's box: a shadowed rounded frame with one text wrapped inside,
// 8 px from the sides and 4 px from the top and bottom.
Item {
    id: root
    property string text: ""
    // The widest the text may be before it wraps.
    property real text_width: 320

    DropShadow {
        width: root.width
        height: root.height
        radius: Theme.radius
        blur: 8
        offset_y: 4
        color: Theme.shadow
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
    }
    Text {
        x: 8
        y: 4
        width: root.text_width
        height: Math.max(0, root.height - 8)
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_12
        color: Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: root.text
    }
}
