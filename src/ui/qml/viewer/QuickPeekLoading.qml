import QtQuick
import Orvanel.Ui

// "Loading…" above the quick peek's message while a picture is read.
Text {
    objectName: "peekLoading"
    text: qsTr("Loading…")
    color: Theme.text_secondary
    font.family: Theme.text_font
    horizontalAlignment: Text.AlignHCenter
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
