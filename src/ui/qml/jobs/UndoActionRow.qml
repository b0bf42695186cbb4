import QtQuick
import Orvanel.Ui

// One recorded action of the undo page: its tick, what was done, when, and
// whether it can still be undone. The tick only asks (LogState.toggle_mark);
// the row shows the tick the application sends back. An action that can no
// longer be undone reads in grey and its tick does nothing.
Item {
    id: row
    property int row_index: 0
    property string title: ""
    property string when: ""
    property string status: ""
    property bool can_undo: false
    property bool ticked: false
    readonly property color primary: Theme.dark ? "#ffffff" : "#1a1a1a"
    readonly property color secondary: Theme.dark ? "#c8c8c8" : "#5c5c5c"

    height: 40
    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + when + ", " + status

    IncludeRow {
        objectName: "undoTick"
        x: 8
        y: 10
        checked: row.ticked
        label: qsTr("Undo %1").arg(row.title)
        onClicked: {
            if (row.can_undo)
                LogState.toggle_mark(row.row_index)
        }
    }
    Text {
        objectName: "undoTitle"
        x: 8 + 20 + 12
        width: Math.max(0, row.width - x - 12 - 140 - 12 - 120 - 8)
        height: 40
        text: row.title
        textFormat: Text.PlainText
        color: row.can_undo ? row.primary : row.secondary
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    HintText {
        objectName: "undoWhen"
        x: row.width - 8 - 120 - 12 - 140
        width: 140
        height: 40
        text: row.when
        verticalAlignment: Text.AlignVCenter
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    HintText {
        objectName: "undoStatus"
        x: row.width - 8 - 120
        width: 120
        height: 40
        text: row.status
        verticalAlignment: Text.AlignVCenter
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
