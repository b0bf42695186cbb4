import QtQuick
import Orvanel.Ui

// Made while a control's tip is on screen (the window's tooltip or an item
// tip), it says lost() as soon as the control is hidden, disabled or moved,
// or something opened over it at the window point `probe` (a menu, a dialog,
// the quick peek, the file chooser). The control then hides its tip and
// doesn't show it again until the pointer has left it.
Item {
    id: watch
    property Item owner: null
    // What counts as the control where it is drawn (the owner, or the row a
    // pointer area lies over).
    property Item scope: owner
    property point probe: Qt.point(0, 0)
    signal lost()

    property point at: Qt.point(0, 0)
    property Item below: null
    property bool enabled_at_first: true
    property bool ready: false
    property bool gone: false

    Component.onCompleted: {
        if (!owner)
            return
        at = owner.mapToItem(null, 0, 0)
        below = Placement.uppermost_item_at(owner, probe.x, probe.y)
        enabled_at_first = owner.enabled
        ready = true
    }

    // A disabled control may show its tip; one that becomes disabled loses it.
    function holds() {
        if (!owner || !owner.visible || (enabled_at_first && !owner.enabled))
            return false
        const now = owner.mapToItem(null, 0, 0)
        if (Math.abs(now.x - at.x) > 0.5 || Math.abs(now.y - at.y) > 0.5)
            return false
        const top = Placement.uppermost_item_at(owner, probe.x, probe.y)
        return top === null || top === below || Placement.item_within(top, scope)
               || (below !== null && Placement.item_within(top, below))
    }
    function check() {
        if (ready && !gone && !holds()) {
            gone = true
            lost()
        }
    }

    readonly property bool owner_usable: owner !== null && owner.visible && owner.enabled
    onOwner_usableChanged: check()
    Timer {
        interval: 100
        repeat: true
        running: watch.ready && !watch.gone
        onTriggered: watch.check()
    }
}
