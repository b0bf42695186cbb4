import QtQuick
import Orvanel.Ui

// One compared item of the Synchronize results: its tick box (none for an
// item with nothing to do), name, the two sides, the action's symbol and the
// reason. A double click opens the item's folder.
Rectangle {
    id: row
    property int row_index: 0
    property string name: ""
    property string left_text: ""
    property string right_text: ""
    property string reason: ""
    property int action: 0
    // The action's symbol: "=" only for the same item on both sides.
    property string mark: ""
    property bool ticked: false
    property bool folder: false
    // Name 36 %, each side 22 % of what the fixed cells leave.
    readonly property real share: Math.max(0, width - 72)
    readonly property color primary: Theme.text
    readonly property color secondary: Theme.text_secondary
    readonly property color action_colour: action === 3 ? Theme.error : action === 4 ? Theme.warning
                                           : action === 1 || action === 2 ? Theme.accent : secondary

    height: Theme.row_height
    color: area.containsMouse ? Theme.fill_hover : "transparent"

    MouseArea {
        id: area
        x: 36
        width: Math.max(0, row.width - 36)
        height: row.height
        hoverEnabled: true
        onDoubleClicked: ToolsState.sync_open_row(row.row_index)
    }
    Loader {
        x: 8
        y: (row.height - 20) / 2
        active: row.action !== 0
        sourceComponent: IncludeRow {
            checked: row.ticked
            label: qsTr("Include %1").arg(row.name)
            // Tab reaches it: the items to decide are answered from the keyboard.
            takes_focus: true
            onClicked: ToolsState.sync_toggle_row(row.row_index)
        }
    }
    Text {
        x: 36
        width: row.share * 0.36
        height: row.height
        text: row.folder ? row.name + "\\" : row.name
        textFormat: Text.PlainText
        color: row.action === 0 ? row.secondary : row.primary
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        x: 36 + row.share * 0.36 + 8
        width: row.share * 0.22
        height: row.height
        text: row.left_text
        textFormat: Text.PlainText
        color: row.secondary
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        x: 36 + row.share * 0.58 + 16
        width: 24
        height: row.height
        objectName: "syncRowMark"
        text: row.mark
        color: row.action !== 0 && !row.ticked ? row.secondary : row.action_colour
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        font.weight: 600
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: row.reason
    }
    Text {
        x: 36 + row.share * 0.58 + 48
        width: row.share * 0.22
        height: row.height
        text: row.right_text
        textFormat: Text.PlainText
        color: row.secondary
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        x: 36 + row.share * 0.8 + 56
        width: Math.max(0, row.width - 8 - x)
        height: row.height
        text: row.reason
        textFormat: Text.PlainText
        color: row.action === 4 ? Theme.warning : row.secondary
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
