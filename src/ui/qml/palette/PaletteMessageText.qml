import QtQuick
import Orvanel.Ui

// The palette's line in place of the rows: the hint, or that nothing matches.
HintText {
    objectName: "paletteMessage"
    height: implicitHeight + 16
    wrapMode: Text.WordWrap
    verticalAlignment: Text.AlignVCenter
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
