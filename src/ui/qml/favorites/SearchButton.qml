import QtQuick
import Orvanel.Ui

// The closed search box: an empty-looking box with the magnifier and
// "Search this folder"; a click opens the field in its place.
Rectangle {
    id: root
    width: 220
    height: 28
    radius: 4
    border.width: 1
    border.color: Theme.dark ? (area.containsMouse ? "#9a9a9a" : "#333333")
                             : (area.containsMouse ? "#868686" : "#e5e5e5")
    color: Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Search this folder")
    Accessible.onPressAction: MainWindow.search_box_shown = true

    Icon {
        x: 8
        y: 6
        width: 16
        height: 16
        kind: 14
        color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
    }
    Text {
        x: 32
        width: root.width - 32 - 8
        height: root.height
        text: qsTr("Search this folder")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: MainWindow.search_box_shown = true
    }
}
