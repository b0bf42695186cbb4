import QtQuick
import Orvanel.Ui

// The horizontal slider: a thin track filled in the accent colour up to the
// value and a round thumb. Every change the user makes is snapped to a
// multiple of `step`, kept within the range and reported by `changed`; a
// value the parent sets stays as set. Ranges without room (maximum not above
// minimum, no step, no track) give the fraction 0, never a NaN.
Item {
    id: root
    property real minimum: 0
    property real maximum: 100
    property real step: 1
    property real value: 50
    property string label: ""
    property real min_height: 32
    signal changed(real value)

    readonly property real track_width: Math.max(0, width - 20)
    readonly property real fraction: {
        const span = maximum - minimum
        if (!(span > 0) || !isFinite(value))
            return 0
        return Math.max(0, Math.min(1, (value - minimum) / span))
    }
    readonly property real knob_offset: fraction * track_width
    readonly property bool pressed: area.pressed
    readonly property bool hovered: area.containsMouse
    readonly property real knob_size: pressed ? 10 : hovered ? 14 : 12
    // The focus outline shows for keyboard users only (focus by Tab).
    readonly property bool show_focus_ring: keys.visualFocus

    implicitHeight: min_height

    // Rounds halves away from zero.
    function round_away(x) {
        return x < 0 ? -Math.round(-x) : Math.round(x)
    }
    function snap_to(x) {
        let t = step > 0 ? round_away(x / step) * step : x
        if (t > maximum || isNaN(t))
            t = maximum
        if (t < minimum || isNaN(t))
            t = minimum
        value = t
        changed(t)
    }
    function step_up() {
        snap_to(value + step)
    }
    function step_down() {
        snap_to(value - step)
    }
    function from_pointer(x) {
        if (track_width <= 0)
            return
        snap_to(minimum + (x - 10) / track_width * (maximum - minimum))
    }

    Accessible.role: Accessible.Slider
    Accessible.name: label
    Accessible.onIncreaseAction: step_up()
    Accessible.onDecreaseAction: step_down()

    Rectangle {
        objectName: "track"
        x: 10
        y: (root.height - 4) / 2
        width: root.track_width
        height: 4
        radius: 2
        color: Theme.border_strong
        Accessible.ignored: true
        Rectangle {
            objectName: "fill"
            width: root.knob_offset
            height: 4
            radius: 2
            color: Theme.accent
        }
    }
    DropShadow {
        x: root.knob_offset
        y: (root.height - 20) / 2
        width: 20
        height: 20
        radius: 10
        blur: 2
        offset_y: 1
        color: Theme.shadow
    }
    Rectangle {
        objectName: "thumb"
        x: root.knob_offset
        y: (root.height - 20) / 2
        width: 20
        height: 20
        radius: 10
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
        Accessible.ignored: true
        Rectangle {
            objectName: "dot"
            x: (20 - width) / 2
            y: (20 - height) / 2
            width: root.knob_size
            height: root.knob_size
            radius: width / 2
            color: Theme.accent
            Behavior on width {
                NumberAnimation {
                    duration: Theme.motion_fast
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0, 0, 0, 1, 1, 1]
                }
            }
            Behavior on height {
                NumberAnimation {
                    duration: Theme.motion_fast
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0, 0, 0, 1, 1, 1]
                }
            }
        }
        Loader {
            active: root.show_focus_ring
            width: 20
            height: 20
            sourceComponent: OutlinedBox {
                width: 20
                height: 20
                radius: 10
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        preventStealing: true
        onPressed: mouse => root.from_pointer(mouse.x)
        onPositionChanged: mouse => {
            if (pressed)
                root.from_pointer(mouse.x)
        }
    }
    ControlBase {
        id: keys
        anchors.fill: parent
        activeFocusOnTab: true
        Accessible.ignored: true
        Keys.onPressed: event => {
            switch (event.key) {
            case Qt.Key_Right:
            case Qt.Key_Up:
                root.snap_to(root.value + root.step)
                break
            case Qt.Key_Left:
            case Qt.Key_Down:
                root.snap_to(root.value - root.step)
                break
            case Qt.Key_PageUp:
                root.snap_to(root.value + 10 * root.step)
                break
            case Qt.Key_PageDown:
                root.snap_to(root.value - 10 * root.step)
                break
            case Qt.Key_Home:
                root.snap_to(root.minimum)
                break
            case Qt.Key_End:
                root.snap_to(root.maximum)
                break
            default:
                return
            }
            event.accepted = true
        }
    }
}
