import QtQuick
import Orvanel.Ui

// A group's heading above its first option, on the line's bottom edge.
Text {
    objectName: "preferencesHeading"
    height: Theme.row_height
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignBottom
    bottomPadding: 2
    color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
    font.pixelSize: Theme.scaled_12
    font.family: Theme.text_font
    font.weight: 600
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
