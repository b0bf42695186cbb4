import QtQuick
import Orvanel.Ui

// The push button of every area: text, glyph, picture, drop-down and toggle
// buttons in four styles, with a focus ring after keyboard focus only, the
// window's tooltip after the pointer rests 600 ms, and keyboard activation.
// Its text, show_icon, icon, style, busy, compact, drop_down and foreground
// are its host type's (ButtonHost), which tells its face of their changes.
ButtonHost {
    id: root
    property string tooltip: ""
    // The name a screen reader says, when it isn't the text.
    property string accessible_label: ""
    property var image
    property bool checkable: false
    property bool checked: false
    foreground: !enabled ? Theme.text_disabled
        : (style === ButtonStyle.Accent || style === ButtonStyle.Danger) ? Theme.text_on_accent
        : Theme.text
    readonly property alias focus_visible: root.visualFocus
    readonly property bool pressed: area.pressed && (area.pressedButtons & Qt.LeftButton)

    signal clicked()
    signal pointer_moved()
    signal context_requested(real x, real y)


    // Click, Space, Return and the accessibility action all come here.
    function activate() {
        hide_tooltip()
        if (!enabled || busy)
            return
        clicked()
    }

    function fill() {
        if (!enabled)
            return style === ButtonStyle.Subtle ? "transparent" : Theme.surface_raised
        switch (style) {
        case ButtonStyle.Accent:
            return pressed ? Theme.accent_pressed : area.containsMouse ? Theme.accent_hover : Theme.accent
        case ButtonStyle.Subtle:
            if (checked)
                return area.containsMouse && !pressed ? Theme.selection_strong : Theme.selection
            return pressed ? Theme.fill_subtle : area.containsMouse ? Theme.fill_hover : "transparent"
        case ButtonStyle.Danger:
            return pressed || area.containsMouse ? Colors.darker(Theme.error, 0.1) : Theme.error
        default:
            return pressed ? Theme.surface_pressed : area.containsMouse ? Theme.surface_hover : Theme.surface
        }
    }

    implicitWidth: Math.max(content.implicitWidth,
                            text !== "" ? 64 : (compact ? 24 : 32) + (drop_down ? 12 : 0))
    implicitHeight: Math.max(content.implicitHeight, compact ? 24 : 32)
    activeFocusOnTab: true
    hoverEnabled: true

    // The accessible element is this item over the whole control; it reports
    // the control's enabled flag and keyboard focus.
    Accessible.ignored: true
    AccessibleItem {
        anchors.fill: parent
        control: root
        Accessible.role: Accessible.Button
        Accessible.name: root.accessible_label !== "" ? root.accessible_label : root.text !== "" ? root.text : root.tooltip
        Accessible.checkable: root.checkable
        Accessible.checked: root.checked
        Accessible.onPressAction: MenuByKey.run(() => { root.activate() })
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.activate()
        }
        onReleased: mouse => {
            if (mouse.button === Qt.RightButton && root.enabled) {
                const at = mapToItem(null, mouse.x, mouse.y)
                root.context_requested(at.x, at.y)
            }
        }
        onPositionChanged: {
            if (root.enabled)
                root.pointer_moved()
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
    // The focus ring while the focus shows (OutlinedBox), by its file, made
    // only then and dropped after, since most buttons never have one.
    property Item focus_ring: null
    onVisualFocusChanged: {
        if (visualFocus && !focus_ring) {
            focus_ring = Qt.createComponent("OutlinedBox.qml").createObject(root, {
                width: Qt.binding(() => root.width), height: Qt.binding(() => root.height) })
        } else if (!visualFocus && focus_ring) {
            focus_ring.visible = false
            focus_ring.destroy()
            focus_ring = null
        }
    }

    // The background, below everything else.
    Rectangle {
        z: -1
        width: root.width
        height: root.height
        radius: Theme.radius
        border.width: root.style === ButtonStyle.Standard ? 1 : 0
        border.color: Theme.border
        // Faded to each new fill, one object in place of a Behavior and its animation.
        ColorFade on color {
            to: root.fill()
            duration: Theme.motion_fast
        }
    }

    // The content, above the rest (the focus ring among it).
    Row {
        id: content
        // Narrower than its content (a shrunk bar button): the start stays in view.
        x: Math.max(0, (root.width - implicitWidth) / 2)
        height: root.height
        padding: root.text !== "" ? 12 : root.drop_down ? 8 : 0
        topPadding: 0
        bottomPadding: 0
        spacing: Theme.size_8_c

        // The glyph, the text and the drop-down arrow, drawn by one item
        // (the glyph and the picture never show together).
        ButtonFace {
            id: face
            host: root
        }
    }
    // The busy glyph (1) and the picture (2), by their files, made before the
    // face in the content only while shown and dropped after: a component
    // written out here, or a Loader for each, would be made with every button.
    readonly property int rare_parts: (busy ? 1 : 0) | (!show_icon && !busy && Pictures.width(image) > 0 ? 2 : 0)
    property var made_parts: [null, null]
    onRare_partsChanged: {
        const made = made_parts
        for (let i = 0; i < 2; ++i) {
            const wanted = (rare_parts & (1 << i)) !== 0
            if (wanted && !made[i]) {
                made[i] = i === 0
                    ? Qt.createComponent("ButtonBusyGlyph.qml").createObject(content, {
                        height: Qt.binding(() => root.height), color: Qt.binding(() => root.foreground) })
                    : Qt.createComponent("ButtonPicture.qml").createObject(content, {
                        y: Qt.binding(() => (root.height - 16) / 2), image: Qt.binding(() => root.image) })
                ChildOrder.put_before(made[i], face)
            } else if (!wanted && made[i]) {
                made[i].visible = false
                made[i].destroy()
                made[i] = null
            }
        }
    }
}
