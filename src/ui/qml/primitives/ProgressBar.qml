import QtQuick
import Orvanel.Ui

// The thin bar of a task in progress: a rounded track with a fill that follows
// `progress`, or a segment sweeping from left to right while the work gives
// no fraction. The state colours it: 0 normal (accent), 1 paused or waiting
// (grey), 2 failed (red), 3 done (green), 4 indeterminate.
Item {
    id: root
    property real progress: 0
    property int state: 0
    property bool thin: false
    property string label: ""
    readonly property real thickness: thin ? 3 : 4
    readonly property real corner: thin ? 1.5 : 2
    readonly property bool indeterminate: state === 4
    readonly property color fill_color: state === 1 ? (Theme.dark ? "#c8c8c8" : "#5c5c5c")
        : state === 2 ? (Theme.dark ? "#ff99a4" : "#c42b1c")
        : state === 3 ? (Theme.dark ? "#6ccb5f" : "#0f7b0f")
        : Theme.accent
    readonly property string value_text: indeterminate ? "" : Math.round(progress * 100) + "%"

    implicitHeight: thickness
    height: thickness
    Accessible.role: Accessible.ProgressBar
    Accessible.name: label
    Accessible.description: value_text

    Rectangle {
        objectName: "progressTrack"
        width: root.width
        height: root.thickness
        radius: root.corner
        color: Theme.dark ? "#333333" : "#e5e5e5"
        clip: true

        Rectangle {
            objectName: "progressFill"
            visible: !root.indeterminate
            height: root.thickness
            radius: root.corner
            color: root.fill_color
            width: root.width * Math.min(Math.max(root.progress, 0), 1)
            Behavior on width {
                enabled: !Theme.reduce_motion
                NumberAnimation { duration: 167; easing.type: Easing.Bezier; easing.bezierCurve: [0.55, 0.55, 0, 1, 1, 1] }
            }
        }
        Rectangle {
            id: sweep
            objectName: "progressSweep"
            visible: root.indeterminate
            width: root.width * 0.3
            height: root.thickness
            radius: root.corner
            color: Theme.accent
            x: 0
            NumberAnimation on x {
                running: root.indeterminate && !Theme.reduce_motion && root.width > 0
                from: -root.width * 0.3
                to: root.width
                duration: 1600
                loops: Animation.Infinite
            }
        }
    }
}
