import QtQuick
import Orvanel.Ui

// One recorded action of the undo page: its tick, what was done, when, and
// whether it can still be undone. The tick only asks (LogState.toggle_mark);
// the row shows the tick the application sends back. An action that can no
// longer be undone reads in grey and its tick does nothing. The list gives
// the when and status columns' widths (at least 140 and 120 px), as wide as
// the widest texts its rows have shown, so that the columns line up.
Item {
    id: row
    property int row_index: 0
    property string title: ""
    property string when: ""
    property string status: ""
    property bool can_undo: false
    property bool ticked: false
    property real when_width: 140
    property real status_width: 120
    readonly property real when_needed: Math.ceil(whenText.implicitWidth)
    readonly property real status_needed: Math.ceil(statusText.implicitWidth)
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
        width: Math.max(0, row.width - x - 12 - row.when_width - 12 - row.status_width - 8)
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
        id: whenText
        objectName: "undoWhen"
        x: row.width - 8 - row.status_width - 12 - row.when_width
        width: row.when_width
        height: 40
        text: row.when
        verticalAlignment: Text.AlignVCenter
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    HintText {
        id: statusText
        objectName: "undoStatus"
        x: row.width - 8 - row.status_width
        width: row.status_width
        height: 40
        text: row.status
        verticalAlignment: Text.AlignVCenter
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
