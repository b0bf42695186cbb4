import QtQuick
import Orvanel.Ui

// Where a display's folder format comes from, in the application's words.
Text {
    height: Theme.size_24
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    elide: Text.ElideRight
    font.family: Theme.text_font
    font.pixelSize: Theme.scaled_12
    color: Theme.text_secondary
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
