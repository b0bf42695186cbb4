import QtQuick
import Orvanel.Ui

// A 32 x 32 button of a display's toolbar drawing one glyph; a disabled one
// raises nothing. Right clicks are reported with the pointer in window
// coordinates. Its tooltip shows after the pointer rests on it 600 ms; Tab
// reaches it, and Space and Return press it (a menu it opens opens as one
// asked for by key).
Rectangle {
    id: root
    property alias icon: glyph.kind
    property string tooltip: ""
    signal clicked()
    signal right_clicked(real x, real y)

    width: 32
    height: 32
    radius: Theme.radius
    color: !enabled ? "transparent" : area.pressed ? Theme.surface_pressed
                                     : area.containsMouse ? Theme.fill_hover : "transparent"
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: MenuByKey.run(() => root.activate())
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            MenuByKey.run(() => root.activate())
            event.accepted = true
        }
    }

    // Click, Space, Return and the accessibility action all come here.
    function activate() {
        hide_tooltip()
        if (enabled)
            clicked()
    }

    Icon {
        id: glyph
        x: 8
        y: 8
        width: 16
        height: 16
        color: root.enabled ? Theme.text : Theme.text_disabled
    }
    MouseArea {
        id: area
        width: 32
        height: 32
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                if (!root.enabled)
                    return
                const at = mapToItem(null, mouse.x, mouse.y)
                root.right_clicked(at.x, at.y)
            } else {
                root.activate()
            }
        }
    }
    // The tip (ControlTip), made while the pointer rests on the control; not
    // under a pointer that has only rested where the window appeared.
    readonly property bool want_tooltip: area.containsMouse && !area.pressed && tooltip !== "" && TooltipState.pointer_moved
    property QtObject tip_part: null
    onWant_tooltipChanged: {
        if (want_tooltip && !tip_part) {
            tip_part = Qt.createComponent("ControlTip.qml").createObject(root, {
                owner: root, text: Qt.binding(() => root.tooltip) })
        } else if (!want_tooltip && tip_part) {
            tip_part.hide()
            tip_part.destroy()
            tip_part = null
        }
    }
    function hide_tooltip() {
        if (tip_part)
            tip_part.hide()
    }
}
