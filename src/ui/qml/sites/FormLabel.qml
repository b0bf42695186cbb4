import QtQuick
import Orvanel.Ui

// The label at the left of a row of the site form: 120 px, centred vertically.
Text {
    width: 120
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    color: Theme.dark ? "#ffffff" : "#1a1a1a"
    font.pixelSize: Theme.scaled_14
    font.family: Theme.text_font
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
