import QtQuick
import Orvanel.Ui

// The widths one toolbar item takes at the row's three levels: with its
// label, with it where the item keeps it when compact, and with it where it
// is always shown. A separator 1 px, a room nothing, a button its label + 48
// px (+ 18 px with an arrow, at least 64 px) or 32 px without its label (44
// px with an arrow). Never drawn.
Item {
    id: root
    property int kind: 0
    property string label: ""
    property bool menu_arrow: false
    // Where the label stays at level 1, and at level 2.
    property bool labelled_when_compact: false
    property bool always_labelled: false
    readonly property real labelled_width: Math.max(64, metrics.advanceWidth + 48 + (menu_arrow ? 18 : 0))
    readonly property real bare_width: menu_arrow ? 44 : 32
    readonly property bool has_label: label !== ""
    readonly property real full_width: kind === 2 ? 1 : kind === 3 ? 0 : has_label ? labelled_width : bare_width
    readonly property real some_width: kind === 2 || kind === 3 || kind === 1 || labelled_when_compact || always_labelled
                                       ? full_width : bare_width
    readonly property real none_width: kind === 2 || kind === 3 || kind === 1 || always_labelled
                                       ? full_width : bare_width
    visible: false
    TextMetrics {
        id: metrics
        text: root.label
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
    }
}
