import QtQuick
import Orvanel.Ui

// The window's tooltip of a control, made by the control while the pointer
// rests on it (most controls never have the pointer on them) and dropped
// when it leaves: the tip shows after 600 ms, at the control's left edge,
// 4 px below it. It goes when the control hides, moves or is covered (its
// TipWatch, made from its file only while the tip shows), and then doesn't
// come again while the pointer stays.
Timer {
    id: tip
    property Item owner: null
    property string text: ""
    property bool shown: false
    // The tip went away under the pointer: not again until it leaves.
    property bool spent: false
    property point probe: Qt.point(0, 0)
    property Item watch: null

    function hide() {
        if (shown) {
            shown = false
            TooltipState.visible = false
        }
    }

    interval: 600
    repeat: true
    running: !shown && !spent && owner !== null
    onTriggered: {
        const at = owner.mapToItem(null, 0, 0)
        probe = Qt.point(at.x + owner.width / 2, at.y + owner.height / 2)
        // Not over something that covers the control (a dialog opened by its click).
        if (!Placement.item_within(Placement.uppermost_item_at(owner, probe.x, probe.y), owner)) {
            spent = true
            return
        }
        shown = true
        TooltipState.text = text
        TooltipState.x = at.x
        TooltipState.y = at.y + owner.height + 4
        TooltipState.anchor_width = owner.width
        TooltipState.visible = true
    }
    onShownChanged: {
        if (shown && !watch) {
            const made = Qt.createComponent("TipWatch.qml").createObject(owner, { owner: owner, probe: probe })
            made.lost.connect(() => {
                if (tip.watch !== made)
                    return
                tip.hide()
                tip.spent = true
            })
            watch = made
        } else if (!shown && watch) {
            watch.destroy()
            watch = null
        }
    }
    Component.onDestruction: hide()
}
