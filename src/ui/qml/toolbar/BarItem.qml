import QtQuick
import Orvanel.Ui

// A button of a bar: an icon, the label beside it unless compact, a drop-down
// arrow for buttons that open a menu; lit when pointed at, pressed or
// checked; the window's tooltip after the pointer rests 600 ms. A left press
// reports the point below its left edge, a right release the pointer. Tab
// reaches it while it is enabled: the focus ring shows, Space and Return press
// it (a menu it opens has its first row lit), Shift+F10 and the Menu key ask
// for its menu below it.
// Its label, tooltip, icon, menu_arrow, compact, checkable and checked are
// its host type's (BarItemHost), which tells its face of their changes and
// keeps what assistive technology reads of it and Tab's reach to it.
BarItemHost {
    id: root

    signal clicked(real x, real y)
    signal context_requested(real x, real y)


    function activate() {
        hide_tooltip()
        if (!enabled)
            return
        const at = mapToItem(null, 0, height)
        clicked(at.x, at.y)
    }

    // Space, Return and the menu keys reach the face, which takes them (Tab
    // reaches the button while it is enabled and shown, as its host sets).

    // The widths with the label and without it, whichever it shows, are its
    // host's full_width and bare_width, which its host tells its bar of as
    // they change. Its implicit width is the one it shows, the label's unless
    // compact, set by its face.
    implicitHeight: 32
    // Its name (the label, else the tooltip), its description (a disabled
    // item says it is not available: the enabled flag doesn't reach the
    // accessibility tree), checkable and checked, and ignored while hidden
    // (a separator's slot, a button gone behind "More buttons"), are set by
    // its host.
    Accessible.role: Accessible.Button
    Accessible.onPressAction: MenuByKey.run(() => { activate() })

    // The background (lit when pointed at, pressed or checked), the icon, the
    // label beside it and the drop-down arrow, drawn by one item, which also
    // takes the pointer (hovered, pressed, a left press activates, a right
    // release asks for the menu) and the keys.
    BarItemFace {
        id: face
        host: root
    }
    // The tip (ControlTip), made while the pointer rests on the control; not
    // under a pointer that has only rested where the window appeared (the
    // host's want_tooltip, which its face tells of the pointer).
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
}
