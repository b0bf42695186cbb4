import QtQuick
import Orvanel.Ui

// The glyph a busy button shows before its text; the button gives its height
// and colour.
Text {
    text: "\u25CC"
    verticalAlignment: Text.AlignVCenter
    font.pixelSize: Theme.scaled_14
    font.family: Theme.text_font
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
