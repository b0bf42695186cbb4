import QtQuick
import Orvanel.Ui

// One row of the site list: quick connect, a recent address, a folder of
// sites or a saved site (indented inside its folder), its name and a short
// detail. A click selects it; a double click or the default action connects.
Rectangle {
    id: row
    property int row_index: 0
    property string name: ""
    property string detail: ""
    property int kind: 0
    property int level: 0
    property bool chosen: false

    width: 246
    height: Theme.row_height
    radius: 4
    color: chosen ? Theme.selection
                  : area.containsMouse ? (Theme.dark ? "#17ffffff" : "#12000000") : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: kind === 2 ? qsTr("Folder ") + name : kind === 3 ? qsTr("Site ") + name : name
    Accessible.selected: chosen
    Accessible.onPressAction: row.connect_row()

    function connect_row() {
        FtpSitesState.select_site(row.row_index)
        FtpSitesState.connect()
    }

    Row {
        x: 8 + 16 * row.level
        width: row.width - x - 8
        height: row.height
        spacing: 8

        Loader {
            y: (row.height - 16) / 2
            width: 16
            height: 16
            sourceComponent: row.kind === 2 ? folderGlyph : rowIcon
        }
        Text {
            objectName: "siteRowName"
            width: Math.max(0, parent.width - 16 - 8 - (detailText.text !== "" ? detailText.width + 8 : 0))
            height: row.height
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            font.weight: row.kind === 0 ? 600 : 400
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: detailText
            objectName: "siteRowDetail"
            height: row.height
            visible: text !== ""
            text: row.detail
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Component {
        id: folderGlyph
        FolderIcon {}
    }
    Component {
        id: rowIcon
        // A plus for quick connect, a circular arrow for a recent address, squares for a site.
        Icon {
            kind: row.kind === 0 ? 12 : row.kind === 1 ? 0 : 4
            color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: FtpSitesState.select_site(row.row_index)
        onDoubleClicked: row.connect_row()
    }
}
