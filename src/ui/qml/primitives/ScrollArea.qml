import QtQuick
import Orvanel.Ui

// The program's scroll view. Its content is one Flickable (a list view, a grid
// or a plain flickable) placed inside and named by `flickable`; two thin bars
// lie over the content's right and bottom edges, widen and tint under the
// pointer, and hide while there is nothing to scroll their way.
//
//   ScrollArea { flickable: rows; ListView { id: rows; anchors.fill: parent ... } }
Item {
    id: root
    property Flickable flickable: null
    // BarPolicy: 0 as needed, 1 always off, 2 always on.
    property int vertical_policy: 0
    property int horizontal_policy: 0

    readonly property real visible_width: width
    readonly property real visible_height: height
    readonly property real viewport_width: flickable ? flickable.contentWidth : width
    readonly property real viewport_height: flickable ? flickable.contentHeight : height
    // The content's offset: 0 at the start, negative when scrolled.
    readonly property real viewport_x: flickable ? flickable.originX - flickable.contentX : 0
    readonly property real viewport_y: flickable ? flickable.originY - flickable.contentY : 0
    readonly property real horizontal_range: Math.max(viewport_width - width, 0)
    readonly property real vertical_range: Math.max(viewport_height - height, 0)
    readonly property bool vertical_shown: vertical_policy === 2 || (vertical_policy === 0 && vertical_range > 0)
    readonly property bool horizontal_shown: horizontal_policy === 2
                                             || (horizontal_policy === 0 && horizontal_range > 0)

    // Raised whenever the content moves, by the bars or by the content's own scrolling.
    signal scrolled()

    // Offsets written from outside or by the bars are kept within the range.
    function set_viewport_x(value) {
        if (flickable)
            flickable.contentX = flickable.originX - Math.max(-horizontal_range, Math.min(value, 0))
    }
    function set_viewport_y(value) {
        if (flickable)
            flickable.contentY = flickable.originY - Math.max(-vertical_range, Math.min(value, 0))
    }

    Connections {
        target: root.flickable
        function onContentXChanged() { root.scrolled() }
        function onContentYChanged() { root.scrolled() }
    }

    component Bar: Item {
        id: bar
        property bool vertical: true
        readonly property real range: vertical ? root.vertical_range : root.horizontal_range
        readonly property real page: vertical ? root.height : root.width
        readonly property real offset: vertical ? root.viewport_y : root.viewport_x
        readonly property real usable: (vertical ? height : width) - 4
        readonly property real thumb_length: range <= 0 ? usable
                                                        : Math.min(usable, Math.max(24, usable * page / (range + page)))
        readonly property real thumb_offset: range <= 0 ? 0
                                                        : Math.max(0, Math.min(-offset / range, 1)) * (usable - thumb_length)
        readonly property real pointer: vertical ? area.mouseY : area.mouseX
        readonly property bool on_thumb: area.containsMouse && pointer >= thumb_offset + 2
                                         && pointer <= thumb_offset + 2 + thumb_length
        readonly property bool active: area.containsMouse || dragging
        property bool dragging: false
        property real start_pointer: 0
        property real start_offset: 0
        readonly property int motion: Theme.reduce_motion ? 0 : 120

        function move_to(value) {
            if (vertical)
                root.set_viewport_y(value)
            else
                root.set_viewport_x(value)
        }

        x: vertical ? root.width - 12 : 0
        y: vertical ? 0 : root.height - 12
        width: vertical ? 12 : root.width - (root.vertical_shown ? 12 : 0)
        height: vertical ? root.height - (root.horizontal_shown ? 12 : 0) : 12

        Rectangle {
            anchors.fill: parent
            radius: 6
            color: bar.active ? Theme.fill_hover : "transparent"
            Behavior on color {
                ColorAnimation { duration: bar.motion }
            }
        }
        // The thumb's place along the bar glides when the content is scrolled; when
        // the content itself changes (rows come or go, the view is resized, the bar
        // appears) it is put in its new place at once, so a refilled list's last
        // frame isn't held back by the glide.
        property real shown_offset: 0
        property real shown_length: usable
        property real known_extent: -1
        property real known_usable: -1
        property real known_page: -1
        property bool content_moved: false
        // Ends content_moved once this turn's changes are in; goes with the bar.
        Timer {
            id: settled
            interval: 0
            onTriggered: bar.content_moved = false
        }
        function follow_thumb() {
            const extent = vertical ? root.viewport_height : root.viewport_width
            if (extent !== known_extent || usable !== known_usable || page !== known_page || !visible) {
                known_extent = extent
                known_usable = usable
                known_page = page
                if (!content_moved) {
                    content_moved = true
                    settled.start()
                }
            }
            shown_length = thumb_length
            if (content_moved || motion === 0) {
                glide.stop()
                shown_offset = thumb_offset
            } else if (thumb_offset !== (glide.running ? glide.to : shown_offset)) {
                glide.stop()
                glide.from = shown_offset
                glide.to = thumb_offset
                glide.start()
            }
        }
        onThumb_offsetChanged: follow_thumb()
        onThumb_lengthChanged: follow_thumb()
        onVisibleChanged: follow_thumb()
        Component.onCompleted: follow_thumb()
        NumberAnimation {
            id: glide
            target: bar
            property: "shown_offset"
            duration: bar.motion
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }

        Rectangle {
            // 0 thin, 1 grown: the thickness (4 to 8 px) and the inset (6 to
            // 2 px) follow it, one animation for both.
            property real grown: bar.active ? 1 : 0
            Behavior on grown {
                NumberAnimation { duration: bar.motion; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
            x: bar.vertical ? 6 - 4 * grown : bar.shown_offset + 2
            y: bar.vertical ? bar.shown_offset + 2 : 6 - 4 * grown
            width: bar.vertical ? 4 + 4 * grown : bar.shown_length
            height: bar.vertical ? bar.shown_length : 4 + 4 * grown
            radius: bar.active ? 4 : 2
            color: bar.dragging || bar.on_thumb ? Theme.text_secondary : Theme.mid_grey
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            onPressed: {
                if (bar.on_thumb) {
                    bar.dragging = true
                    bar.start_pointer = bar.pointer
                    bar.start_offset = bar.offset
                } else if (bar.pointer < bar.thumb_offset + 2) {
                    bar.move_to(bar.offset + bar.page)
                } else {
                    bar.move_to(bar.offset - bar.page)
                }
            }
            onReleased: bar.dragging = false
            onCanceled: bar.dragging = false
            onPositionChanged: {
                if (bar.dragging && bar.usable > bar.thumb_length)
                    bar.move_to(bar.start_offset - bar.range * (bar.pointer - bar.start_pointer)
                                / (bar.usable - bar.thumb_length))
            }
            onWheel: wheel => {
                // Pixels when the device gives them, else 60 px a notch.
                const dy = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 2
                const dx = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.angleDelta.x / 2
                const delta = bar.vertical ? dy : (Math.abs(dx) >= 0.000001 ? dx : dy)
                if (Math.abs(delta) < 0.000001) {
                    wheel.accepted = false
                    return
                }
                bar.move_to(bar.offset + delta)
            }
        }
    }

    // Each bar is made when it first has something to scroll, and goes when it
    // hasn't: most lists never scroll sideways, and a short one not at all.
    Loader {
        objectName: "verticalBar"
        z: 1
        active: root.vertical_shown
        visible: active
        sourceComponent: Bar { vertical: true }
    }
    Loader {
        objectName: "horizontalBar"
        z: 1
        active: root.horizontal_shown
        visible: active
        sourceComponent: Bar { vertical: false }
    }
}
