import QtQuick
import Orvanel.Ui

// The preview pane docked below the displays: an 8-px splitter over the pane.
// The pane is as high as PreviewState.pane_height, kept within the drag
// limits (150 px up to 60 % of the window's height) whatever is stored.
Item {
    id: root
    objectName: "previewHostBelow"
    readonly property real window_height: Window.height > 0 ? Window.height : 840
    readonly property real limit: Math.max(150, 0.6 * window_height)
    readonly property real pane_height: Math.min(Math.max(PreviewState.pane_height, 150), limit)
    implicitHeight: 8 + pane_height

    Item {
        id: band
        objectName: "splitterBelow"
        width: root.width
        height: 8
        readonly property string label: qsTr("Splitter above the preview pane")
        Accessible.role: Accessible.Slider
        Accessible.name: label
        Accessible.description: Math.round(root.pane_height) + " px"
        Rectangle {
            objectName: "splitterLine"
            y: 3
            width: parent.width
            height: 2
            radius: 1
            color: area.pressed ? Theme.accent : area.containsMouse ? (Theme.dark ? "#9A9A9A" : "#868686") : "transparent"
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.SizeVerCursor
            onPositionChanged: function (mouse) {
                if (pressed)
                    PreviewState.pane_height = Math.max(150, Math.min(root.pane_height + 8 - mouse.y - 3, root.limit))
            }
            onReleased: PreviewState.height_changed(PreviewState.pane_height)
            onDoubleClicked: {
                PreviewState.pane_height = 280
                PreviewState.height_changed(280)
            }
        }
    }
    PreviewPane {
        y: 8
        width: root.width
        height: root.pane_height
    }
}
