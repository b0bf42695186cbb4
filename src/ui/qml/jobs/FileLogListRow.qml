import QtQuick
import Orvanel.Ui

// One line of the file log: when, what was done, the path (and where it went)
// and how it ended. Display only.
Item {
    id: row
    property string when: ""
    property string action: ""
    property string path: ""
    property string destination: ""
    property string result: ""
    readonly property color primary: Theme.dark ? "#ffffff" : "#1a1a1a"

    height: Theme.row_height
    Accessible.role: Accessible.ListItem
    Accessible.name: destination !== ""
        ? qsTr("%1, %2, %3 to %4, %5").arg(when).arg(action).arg(path).arg(destination).arg(result)
        : qsTr("%1, %2, %3, %4").arg(when).arg(action).arg(path).arg(result)

    HintText {
        objectName: "logWhen"
        x: 8
        width: 120
        height: row.height
        text: row.when
        verticalAlignment: Text.AlignVCenter
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "logAction"
        x: 8 + 120 + 12
        width: 70
        height: row.height
        text: row.action
        textFormat: Text.PlainText
        color: row.primary
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "logPath"
        x: 8 + 120 + 12 + 70 + 12
        width: Math.max(0, row.width - x - 12 - 90 - 8)
        height: row.height
        text: row.destination !== "" ? row.path + "  \u2192  " + row.destination : row.path
        horizontalAlignment: Text.AlignLeft  // at the start in either direction of writing
        textFormat: Text.PlainText
        color: row.primary
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    HintText {
        objectName: "logResult"
        x: row.width - 8 - 90
        width: 90
        height: row.height
        text: row.result
        verticalAlignment: Text.AlignVCenter
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
