import QtQuick
import Orvanel.Ui

// Stand-in for the display pane until the file list views arrive: the
// display's frame, placed by the window.
FocusScope {
    id: root
    property int display: 0
    property bool active: false

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: root.active ? Theme.border_strong : Theme.border
    }
}
