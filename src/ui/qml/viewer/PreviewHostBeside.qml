import QtQuick
import Orvanel.Ui

// The preview pane docked at the right of the displays: a 6-px splitter
// before the pane. The pane is as wide as PreviewState.pane_width, kept within
// the drag limits (200 px up to 60 % of the window's width).
Item {
    id: root
    objectName: "previewHostBeside"
    readonly property real window_width: Window.width > 0 ? Window.width : 1360
    readonly property real limit: Math.max(200, 0.6 * window_width)
    readonly property real pane_width: Math.min(Math.max(PreviewState.pane_width, 200), limit)
    implicitWidth: 6 + pane_width

    Item {
        id: band
        objectName: "splitterBeside"
        width: 6
        height: root.height
        readonly property string label: qsTr("Splitter beside the preview pane")
        Accessible.role: Accessible.Slider
        Accessible.name: label
        Accessible.description: Math.round(root.pane_width) + " px"
        Rectangle {
            objectName: "splitterLine"
            x: 2
            width: 2
            height: parent.height
            radius: 1
            color: area.pressed ? Theme.accent : area.containsMouse ? (Theme.dark ? "#9A9A9A" : "#868686") : "transparent"
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.SizeHorCursor
            onPositionChanged: function (mouse) {
                if (!pressed)
                    return
                const x = band.mapToItem(null, mouse.x, 0).x
                PreviewState.pane_width = Math.max(200, Math.min(root.window_width - 8 - x - 3, root.limit))
            }
            onReleased: PreviewState.width_changed(PreviewState.pane_width)
            onDoubleClicked: {
                PreviewState.pane_width = 360
                PreviewState.width_changed(360)
            }
        }
    }
    PreviewPane {
        x: 6
        width: root.pane_width
        height: root.height
    }
}
