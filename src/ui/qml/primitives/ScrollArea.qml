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

    // A bar: a track tinted under the pointer and a thumb that grows with it. At
    // rest it holds one binding for the thumb's target and its two colours; the
    // rest is set from the handlers where hover, drag or the content change.
    component Bar: MouseArea {
        id: bar
        property bool vertical: true
        property bool dragging: false
        property bool active: false     // under the pointer or dragged
        property bool hot: false        // the pointer on the thumb, or dragging
        property real grown: 0          // 0 thin, 1 grown (thickness 4 to 8 px, inset 6 to 2 px)
        property real start_pointer: 0
        property real start_offset: 0

        function range() { return vertical ? root.vertical_range : root.horizontal_range }
        function page() { return vertical ? root.height : root.width }
        function offset() { return vertical ? root.viewport_y : root.viewport_x }
        function usable() { return (vertical ? height : width) - 4 }
        function pointer() { return vertical ? mouseY : mouseX }
        function on_thumb() {
            const at = pointer()
            return containsMouse && at >= thumb_target.x + 2 && at <= thumb_target.x + 2 + thumb_target.y
        }
        function move_to(value) {
            if (vertical)
                root.set_viewport_y(value)
            else
                root.set_viewport_x(value)
        }
        // The thumb's place (x) and length (y) along the bar.
        readonly property point thumb_target: {
            const span = range()
            const room = usable()
            if (span <= 0)
                return Qt.point(0, room)
            const length = Math.min(room, Math.max(24, room * page() / (span + page())))
            return Qt.point(Math.max(0, Math.min(-offset() / span, 1)) * (room - length), length)
        }

        // Hover and drag: the thumb's colour and radius at once, its growth and the
        // track's tint in one animation.
        function restyle() {
            hot = dragging || on_thumb()
            const now = containsMouse || dragging
            if (now === active)
                return
            active = now
            thumb.radius = now ? 4 : 2
            hover.stop()
            if (Theme.reduce_motion) {
                grown = now ? 1 : 0
            } else {
                hover.from = grown
                hover.to = now ? 1 : 0
                hover.start()
            }
        }
        function place_thickness() {
            if (vertical) {
                thumb.x = 6 - 4 * grown
                thumb.width = 4 + 4 * grown
            } else {
                thumb.y = 6 - 4 * grown
                thumb.height = 4 + 4 * grown
            }
        }
        onGrownChanged: place_thickness()
        NumberAnimation {
            id: hover
            target: bar
            property: "grown"
            duration: 120
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }

        // The thumb's place along the bar glides when the content is scrolled; when
        // the content itself changes (rows come or go, the view is resized, the bar
        // appears) it is put in its new place at once, so a refilled list's last
        // frame isn't held back by the glide.
        property real known_extent: -1
        property real known_usable: -1
        property real known_page: -1
        property bool content_moved: false
        function settle() { content_moved = false }
        function follow_thumb() {
            const extent = vertical ? root.viewport_height : root.viewport_width
            const room = usable()
            const seen = page()
            if (extent !== known_extent || room !== known_usable || seen !== known_page || !visible) {
                known_extent = extent
                known_usable = room
                known_page = seen
                if (!content_moved) {
                    content_moved = true
                    Qt.callLater(bar.settle)
                }
            }
            const place = thumb_target.x + 2
            if (vertical)
                thumb.height = thumb_target.y
            else
                thumb.width = thumb_target.y
            const shown = vertical ? thumb.y : thumb.x
            if (content_moved || Theme.reduce_motion) {
                glide.stop()
                if (vertical)
                    thumb.y = place
                else
                    thumb.x = place
            } else if (place !== (glide.running ? glide.to : shown)) {
                glide.stop()
                glide.from = shown
                glide.to = place
                glide.start()
            }
            if (containsMouse)
                hot = dragging || on_thumb()
        }
        onThumb_targetChanged: follow_thumb()
        onVisibleChanged: follow_thumb()
        Component.onCompleted: {
            glide.property = vertical ? "y" : "x"
            place_thickness()
            follow_thumb()
        }
        NumberAnimation {
            id: glide
            target: thumb
            duration: 120
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }

        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onContainsMouseChanged: restyle()
        onPressed: {
            if (on_thumb()) {
                dragging = true
                start_pointer = pointer()
                start_offset = offset()
                restyle()
            } else if (pointer() < thumb_target.x + 2) {
                move_to(offset() + page())
            } else {
                move_to(offset() - page())
            }
        }
        onReleased: {
            dragging = false
            restyle()
        }
        onCanceled: {
            dragging = false
            restyle()
        }
        onPositionChanged: {
            if (!dragging)
                restyle()
            else if (usable() > thumb_target.y)
                move_to(start_offset - range() * (pointer() - start_pointer) / (usable() - thumb_target.y))
        }
        onWheel: wheel => {
            // Pixels when the device gives them, else 60 px a notch.
            const dy = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 2
            const dx = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.angleDelta.x / 2
            const delta = vertical ? dy : (Math.abs(dx) >= 0.000001 ? dx : dy)
            if (Math.abs(delta) < 0.000001) {
                wheel.accepted = false
                return
            }
            move_to(offset() + delta)
        }

        Rectangle {
            // The track: transparent at rest, tinted as the bar grows.
            anchors.fill: parent
            radius: 6
            color: Qt.rgba(Theme.fill_hover.r * bar.grown, Theme.fill_hover.g * bar.grown,
                           Theme.fill_hover.b * bar.grown, Theme.fill_hover.a * bar.grown)
        }
        Rectangle {
            id: thumb
            radius: 2
            color: bar.hot ? Theme.text_secondary : Theme.mid_grey
        }
    }

    // Each bar is made when it first has something to scroll, and goes when it
    // hasn't: most lists never scroll sideways, and a short one not at all.
    Loader {
        objectName: "verticalBar"
        z: 1
        active: root.vertical_shown
        visible: active
        sourceComponent: Bar {
            vertical: true
            x: root.width - 12
            width: 12
            height: root.height - (root.horizontal_shown ? 12 : 0)
        }
    }
    Loader {
        objectName: "horizontalBar"
        z: 1
        active: root.horizontal_shown
        visible: active
        sourceComponent: Bar {
            vertical: false
            y: root.height - 12
            width: root.width - (root.vertical_shown ? 12 : 0)
            height: 12
        }
    }
}
