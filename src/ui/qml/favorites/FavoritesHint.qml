import QtQuick
import Orvanel.Ui

// What the bar says while it holds no favourite.
Text {
    text: qsTr("Favorites go here. Press Ctrl+D to add the current folder.")
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    leftPadding: 4
    rightPadding: 4
    color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
    font.pixelSize: 12 * Theme.scale
    font.family: Theme.text_font
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
