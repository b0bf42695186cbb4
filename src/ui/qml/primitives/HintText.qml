import QtQuick
import Orvanel.Ui

// Secondary text: explanations, units, remarks, empty-list messages.
Text {
    color: Theme.text_secondary
    font.pixelSize: Theme.scaled_12
    font.family: Theme.text_font
    textFormat: Text.PlainText
}
