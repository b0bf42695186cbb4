import QtQuick
import Orvanel.Ui

// One saved preset in the rename dialog's list: "group / name" and its
// favourite star. A click on the row loads it; a click on the star marks it.
Rectangle {
    id: row
    property int row_index: 0
    property string group: ""
    property string name: ""
    property bool favorite: false
    property bool chosen: false

    signal pick()
    signal star()

    width: 178
    height: Theme.row_height
    radius: Theme.radius
    color: chosen ? Theme.selection : area.containsMouse ? Theme.fill_hover : "transparent"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.pick()
    }
    Text {
        x: 8
        width: Math.max(0, row.width - 8 - 4 - 24)
        height: row.height
        text: row.group !== "" ? row.group + " / " + row.name : row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.text
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Item {
        objectName: "presetStar"
        x: row.width - 24
        width: 24
        height: row.height
        Accessible.role: Accessible.Button
        Accessible.name: row.favorite ? qsTr("Remove from favorites") : qsTr("Add to favorites")
        Accessible.onPressAction: row.star()

        Text {
            anchors.centerIn: parent
            text: row.favorite ? "\u2605" : "\u2606"
            textFormat: Text.PlainText
            color: row.favorite ? Theme.accent : Theme.text_secondary
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        MouseArea {
            anchors.fill: parent
            onClicked: row.star()
        }
    }
}
