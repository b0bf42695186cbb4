import QtQuick
import Orvanel.Ui

// The 8-px band between the two displays. Dragging it moves the split (kept
// to 0.05 .. 0.95), a double-click puts it in the middle; the ratio is
// reported on the left button's release and on the double-click, never while
// it moves. The line in its middle shows only under the pointer.
Item {
    id: root
    objectName: "displaySplitter"
    property bool vertical: MainWindow.vertical
    property real position: 0
    property real split_length: 0
    // The band's length across the split: the area's width when stacked, else its height.
    property real across_length: 0
    readonly property real ratio: MainWindow.split
    readonly property int value: Math.round(ratio * 100)
    readonly property int minimumValue: 5
    readonly property int maximumValue: 95
    readonly property int stepSize: 1
    readonly property string value_text: value + "%"
    property bool double_clicked: false
    readonly property string label: qsTr("Splitter between the displays")

    x: vertical ? 0 : position
    y: vertical ? position : 0
    width: vertical ? across_length : 8
    height: vertical ? 8 : across_length
    Accessible.role: Accessible.Slider
    Accessible.name: label
    Accessible.description: value_text

    Rectangle {
        objectName: "splitterLine"
        x: root.vertical ? 0 : 3
        y: root.vertical ? 3 : 0
        width: root.vertical ? root.width : 2
        height: root.vertical ? 2 : root.height
        radius: 1
        color: area.pressed ? Theme.accent : area.containsMouse ? Theme.border_strong : "transparent"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.vertical ? Qt.SplitVCursor : Qt.SplitHCursor
        onPositionChanged: mouse => {
            if (!pressed)
                return
            const along = root.vertical ? root.y + mouse.y : root.x + mouse.x
            MainWindow.split = Placement.split_ratio_at(along, root.split_length)
        }
        onPressed: root.double_clicked = false
        onReleased: mouse => {
            // The release that ends a double-click has nothing new to report.
            if (mouse.button === Qt.LeftButton && !root.double_clicked)
                MainWindow.split_changed(MainWindow.split)
        }
        onDoubleClicked: {
            root.double_clicked = true
            MainWindow.split = 0.5
            MainWindow.split_changed(MainWindow.split)
        }
    }
}
