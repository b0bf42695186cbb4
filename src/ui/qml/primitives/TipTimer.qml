import QtQuick
import Orvanel.Ui

// The timer of a button's tip while the pointer is over the button (made by
// the button then, and dropped when the pointer leaves): after the pointer
// rests 600 ms the window's tooltip shows below the owner, unless something
// covers the owner there (a dialog opened by its click).
Item {
    id: tip
    property Item owner: null
    Timer {
        interval: 600
        repeat: true
        running: tip.owner !== null && tip.owner.want_tooltip && !tip.owner.tooltip_shown && !tip.owner.tooltip_spent
        onTriggered: {
            const at = tip.owner.mapToItem(null, 0, 0)
            tip.owner.tip_probe = Qt.point(at.x + tip.owner.width / 2, at.y + tip.owner.height / 2)
            if (!Placement.item_within(Placement.uppermost_item_at(tip.owner, tip.owner.tip_probe.x, tip.owner.tip_probe.y), tip.owner)) {
                tip.owner.tooltip_spent = true
                return
            }
            tip.owner.tooltip_shown = true
            TooltipState.text = tip.owner.tooltip
            TooltipState.x = at.x
            TooltipState.y = at.y + tip.owner.height + 4
            TooltipState.anchor_width = tip.owner.width
            TooltipState.visible = true
        }
    }
}
