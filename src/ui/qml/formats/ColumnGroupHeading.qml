import QtQuick
import Orvanel.Ui

// A group heading of the every-column list ("Basic", a property category,
// "Custom"), its bottom 2 px above the row's.
Item {
    id: root
    property string text: ""
    width: parent ? parent.width : 0
    height: 26

    Text {
        x: 4
        y: root.height - height - 2
        text: root.text
        color: Theme.text_secondary
        textFormat: Text.PlainText
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        font.weight: 600
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
