import QtQuick
import Orvanel.Ui

// A list of the Customize pages in a 1-px rounded frame: the rows of `model`
// made by `delegate`, scrolled by the wheel and the bars.
Rectangle {
    id: root
    property alias model: rows.model
    property alias delegate: rows.delegate
    property alias count: rows.count
    readonly property alias list: rows
    implicitWidth: 50
    implicitHeight: 50
    radius: Theme.radius
    color: Theme.surface_raised
    border.width: 1
    border.color: Theme.border
    clip: true
    Accessible.role: Accessible.List

    ScrollArea {
        x: 1
        y: 1
        width: root.width - 2
        height: root.height - 2
        flickable: rows
        ListView {
            id: rows
            anchors.fill: parent
            clip: true
            interactive: false
            boundsBehavior: Flickable.StopAtBounds
            // Rows only for what is in view: a refilled list then makes its rows in the
            // frame that shows them, not in frames after it.
            cacheBuffer: 0
        }
    }
}
