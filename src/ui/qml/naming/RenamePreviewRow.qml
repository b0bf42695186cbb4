import QtQuick
import Orvanel.Ui

// One line of the rename preview: the include box, the present name, an
// arrow and the new name coloured by what happens to the item; while the
// row is the one being typed, the in-place name editor instead. Everything
// it does goes to RenameState.
Rectangle {
    id: row
    property int row_index: 0
    property string new_name: ""
    property string note: ""
    property string old_name: ""
    property int row_state: 0
    property bool typed: false
    property bool selected: false
    property var row_edit
    // Name column: 42 % of what the fixed cells leave.
    readonly property real old_width: Math.fround((width - 40) * 0.42)
    readonly property real new_x: 36 + old_width + 8 + 14 + 8
    readonly property real new_width: Math.max(0, width - 8 - new_x)

    signal toggle()
    signal edit()
    signal finish(int code, string text)

    height: Theme.row_height
    color: area.containsMouse && !selected ? Theme.fill_hover : "transparent"

    MouseArea {
        id: area
        x: 40
        width: Math.max(0, row.width - 40)
        height: row.height
        enabled: !row.selected
        hoverEnabled: true
        onDoubleClicked: row.edit()
    }
    IncludeRow {
        x: 8
        y: (row.height - 20) / 2
        checked: row.row_state !== 5
        // Named with the item, as every row has one.
        label: qsTr("Rename %1").arg(row.old_name)
        onClicked: row.toggle()
    }
    Text {
        x: 36
        width: row.old_width
        height: row.height
        text: row.old_name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.text_secondary
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        x: 36 + row.old_width + 8
        width: 14
        height: row.height
        text: "\u2192"
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        color: Theme.text_secondary
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Loader {
        x: row.new_x
        width: row.new_width
        height: row.height
        active: !row.selected
        sourceComponent: Text {
            objectName: "renameNewName"
            width: row.new_width
            y: (row.height - height) / 2
            text: row.new_name + (row.typed ? qsTr("  (typed)") : "") + (row.note !== "" ? "  \u00B7 " + row.note : "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: row.row_state === 3 || row.row_state === 4 ? Theme.error
                 : row.row_state === 1 ? Theme.text : Theme.text_secondary
            font.weight: row.row_state === 1 ? 600 : 400
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
        }
    }
    Loader {
        x: row.new_x
        y: (row.height - 24) / 2
        width: row.new_width
        height: 24
        active: row.selected
        sourceComponent: InlineRenameEditor {
            objectName: "renameRowEditor"
            width: row.new_width
            request: row.row_edit
            onRename_finished: (code, text) => row.finish(code, text)
        }
    }
}
