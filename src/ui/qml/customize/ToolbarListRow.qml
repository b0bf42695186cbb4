import QtQuick
import Orvanel.Ui

// One toolbar of the toolbar editor: a box that shows or hides it and its
// name. A click on the row chooses the toolbar; the box changes only
// whether it shows.
Rectangle {
    id: row
    property int row_index: 0
    property string name: ""
    property bool shown: false
    property bool selected: false

    height: Theme.row_height
    radius: 4
    color: selected ? Theme.selection : touch.containsMouse ? (Theme.dark ? "#17ffffff" : "#12000000") : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("Toolbar %1").arg(name)
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: CustomizeState.commands_refresh_toolbar(row.row_index)

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onPressed: CustomizeState.commands_refresh_toolbar(row.row_index)
    }
    IncludeRow {
        id: box
        objectName: "toolbarShownBox" + row.row_index
        x: 8
        y: (row.height - 20) / 2
        width: 20
        height: 20
        checked: row.shown
        label: qsTr("Show %1").arg(row.name)
        onClicked: CustomizeState.toolbar_shown_toggle(row.row_index)
    }
    Text {
        x: 36
        width: Math.max(0, row.width - x - 8)
        height: row.height
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.text
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
