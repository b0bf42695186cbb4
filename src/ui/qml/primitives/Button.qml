import QtQuick
import Orvanel.Ui

// The push button of every area: text, glyph, picture, drop-down and toggle
// buttons in four styles, with a focus ring after keyboard focus only, the
// window's tooltip after the pointer rests 600 ms, and keyboard activation.
// Its text, tooltip, accessible_label, checkable, checked, show_icon, icon,
// image, style, busy, compact and drop_down are its host type's
// (ButtonHost), which tells its face of their changes, takes the pointer
// (hovered, pressed; a left click activates, a right release asks for the
// menu), draws the background in the fill its face works out (with the
// foreground), lays out the content, tells which rare parts it shows and
// keeps what assistive technology reads of it.
ButtonHost {
    id: root
    readonly property alias focus_visible: root.visualFocus

    signal clicked()


    // Click, Space, Return and the accessibility action all come here.
    function activate() {
        hide_tooltip()
        if (!enabled || busy)
            return
        clicked()
    }

    implicitWidth: Math.max(content.implicitWidth,
                            text !== "" ? 64 : (compact ? 24 : 32) + (drop_down ? 12 : 0))
    implicitHeight: Math.max(content.implicitHeight, compact ? 24 : 32)
    activeFocusOnTab: true
    hoverEnabled: true

    // The accessible element is the control itself, which reports its
    // enabled flag and keyboard focus; its name (the accessible label, else
    // the text, else the tooltip), checkable and checked are set by its host,
    // which also takes its press (as a press by key).
    Accessible.role: Accessible.Button

    // The tip (ControlTip), made while the pointer rests on the control; not
    // under a pointer that has only rested where the window appeared.
    readonly property bool want_tooltip: hovered && !held && tooltip !== "" && TooltipState.pointer_moved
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

    // The content, above the rest (the focus ring among it), placed and
    // padded by the host: in the middle of the button, as high as it is.
    Row {
        id: content
        topPadding: 0
        bottomPadding: 0
        spacing: 8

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
