import QtQuick
import Orvanel.Ui

// The width one toolbar item would take with or without its label: a
// separator 1 px, a room nothing, a button its label + 48 px (+ 18 px with an
// arrow, at least 64 px) or 32 px without its label (44 px with an arrow).
Item {
    id: root
    property int kind: 0
    property string label: ""
    property bool menu_arrow: false
    property bool show_label: true
    readonly property bool labelled: show_label && label !== ""
    height: 1
    width: kind === 2 ? 1 : kind === 3 ? 0
           : labelled ? Math.max(64, metrics.advanceWidth + 48 + (menu_arrow ? 18 : 0))
           : (menu_arrow ? 44 : 32)
    TextMetrics {
        id: metrics
        text: root.labelled ? root.label : ""
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
    }
}
