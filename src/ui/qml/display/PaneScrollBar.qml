import QtQuick
import Orvanel.Ui

// An overlay scroll bar of a file view: a 12-px strip along the right or the
// bottom edge, transparent until the pointer comes over it, with a thumb 4 px
// thick at rest and 8 px while active. It moves its view's offset itself.
Item {
    id: root
    property Flickable flick
    property bool vertical: true
    // The view's size along the bar, and whether the view's other bar shows.
    property real visible_length: 0
    property bool other_shown: false

    readonly property real viewport_length: !flick ? 0 : vertical ? flick.contentHeight : flick.contentWidth
    readonly property real offset: !flick ? 0 : vertical ? -(flick.contentY - flick.originY) : -(flick.contentX - flick.originX)
    readonly property real track_length: visible_length - (other_shown ? 12 : 0)
    readonly property real maximum: Math.max(0, viewport_length - visible_length)
    readonly property bool shown: maximum > 0
    readonly property real thumb_length: maximum <= 0 ? track_length - 4
        : Math.min(Math.max((track_length - 4) * visible_length / (maximum + visible_length), 24), track_length - 4)
    readonly property real thumb_position: maximum <= 0 ? 0
        : Math.min(Math.max(-offset / maximum, 0), 1) * (track_length - 4 - thumb_length)
    property bool dragging: false
    readonly property bool active: area.containsMouse || dragging
    readonly property bool over_thumb: {
        const at = vertical ? area.mouseY : area.mouseX
        return area.containsMouse && at >= thumb_position + 2 && at <= thumb_position + 2 + thumb_length
    }
    property real press_point: 0
    property real start_offset: 0

    function set_offset(value) {
        const o = Math.max(Math.min(value, 0), -maximum)
        if (vertical)
            flick.contentY = flick.originY - o
        else
            flick.contentX = flick.originX - o
    }

    visible: shown
    width: vertical ? 12 : track_length
    height: vertical ? track_length : 12

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: root.active ? Theme.fill_hover : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: 120
            }
        }
    }
    Rectangle {
        objectName: "thumb"
        readonly property real across: root.active ? 2 : 6
        readonly property real thickness: root.active ? 8 : 4
        x: root.vertical ? across : root.thumb_position + 2
        y: root.vertical ? root.thumb_position + 2 : across
        width: root.vertical ? thickness : root.thumb_length
        height: root.vertical ? root.thumb_length : thickness
        radius: root.active ? 4 : 2
        color: root.dragging || root.over_thumb ? Theme.text_secondary : Theme.mid_grey
        Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
        Behavior on width { NumberAnimation { duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
        Behavior on height { NumberAnimation { duration: 120; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: mouse => {
            const at = root.vertical ? mouse.y : mouse.x
            if (root.over_thumb) {
                root.dragging = true
                root.press_point = at
                root.start_offset = root.offset
            } else if (root.thumb_position + 2 > at) {
                root.set_offset(root.offset + root.visible_length)
            } else {
                root.set_offset(root.offset - root.visible_length)
            }
        }
        onReleased: root.dragging = false
        onCanceled: root.dragging = false
        onPositionChanged: mouse => {
            const free = root.track_length - 4 - root.thumb_length
            if (!root.dragging || free <= 0)
                return
            const at = root.vertical ? mouse.y : mouse.x
            root.set_offset(root.start_offset - root.maximum * (at - root.press_point) / free)
        }
        onWheel: wheel => {
            const delta = root.vertical ? wheel.angleDelta.y
                : (wheel.angleDelta.x !== 0 ? wheel.angleDelta.x : wheel.angleDelta.y)
            if (Math.abs(delta) < 0.000001) {
                wheel.accepted = false
                return
            }
            root.set_offset(root.offset + delta)
        }
    }
}
