import QtQuick
import Orvanel.Ui

// One key to know: the keys in accent semibold in a 112-px column, then what
// they do, wrapping in the rest of the width. Display only. Assistive
// technology reads the row as one text, and its two texts each on their own.
Item {
    id: root
    property string keys: ""
    property string description: ""

    implicitWidth: 112 + 12 + descriptionText.implicitWidth
    implicitHeight: descriptionText.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: keys + ": " + description

    Text {
        objectName: "shortcutKeys"
        x: 0
        y: (root.height - height) / 2
        text: root.keys
        textFormat: Text.PlainText
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        font.weight: 600
        color: Theme.accent_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: descriptionText
        objectName: "shortcutDescription"
        x: 124
        width: Math.max(0, root.width - 124)
        height: root.height
        verticalAlignment: Text.AlignVCenter
        text: root.description
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        color: Theme.dark ? "#ffffffff" : "#ff1a1a1a"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
