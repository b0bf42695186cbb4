import QtQuick
import Orvanel.Ui

// The one-line status of a tool panel: the error when there is one (red),
// else a warning (amber), else the status (grey); cut with "…" at its end.
// Assistive technology hears it spoken as it changes, unless `spoken` is off
// (while a run counts its progress in it).
Text {
    id: root
    property string error: ""
    property string warning: ""
    property string status: ""
    property bool spoken: true

    text: error !== "" ? error : warning !== "" ? warning : status
    color: error !== "" ? Theme.error : warning !== "" ? Theme.warning : Theme.text_secondary
    textFormat: Text.PlainText
    font.pixelSize: Theme.scaled_12
    font.family: Theme.text_font
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: Text.NoWrap
    Accessible.ignored: true
    SpokenLine {
        text: root.text
        spoken: root.spoken
        told_at_start: false
    }
}
