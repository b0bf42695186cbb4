import QtQuick
import Orvanel.Ui

// The selected row's mark and the focused row's ring of a Details row, made
// by the row while it is selected or focused and laid above its cells (the
// mark lies left of them).
Item {
    id: marks
    property DetailsRow row: null
    z: 1
    width: marks.row ? marks.row.width - 8 : 0
    height: marks.row ? marks.row.height : 0
    Rectangle {
        visible: marks.row !== null && marks.row.selected
        y: marks.row ? (marks.row.height - 16) / 2 : 0
        width: 3
        height: 16
        radius: 1.5
        color: marks.row && marks.row.list_active() ? Theme.accent : Theme.text_secondary
    }
    Loader {
        active: marks.row !== null && marks.row.focused
        width: parent.width
        height: parent.height
        sourceComponent: FocusRing {}
    }
}
