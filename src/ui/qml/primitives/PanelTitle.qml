import QtQuick
import Orvanel.Ui

// The label at the start of a tool panel's settings row.
Text {
    color: Theme.text
    font.pixelSize: Theme.scaled_14
    font.family: Theme.text_font
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignLeft
    wrapMode: Text.NoWrap
}
