import QtQuick
import Orvanel.Ui

// The heading over a column of the Customize pages.
Text {
    textFormat: Text.PlainText
    font.pixelSize: Theme.scaled_14
    font.family: Theme.text_font
    font.weight: 600
    color: Theme.text
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
