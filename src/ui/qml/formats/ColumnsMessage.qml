import QtQuick
import Orvanel.Ui

// The line under the every-column list where the application says why a
// change was refused; present only while it has something to say.
Text {
    color: Theme.text_secondary
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
    font.pixelSize: Theme.scaled_12
    font.family: Theme.text_font
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
