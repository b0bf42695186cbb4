import QtQuick
import Orvanel.Ui

// An item's tip while the pointer rests on it (made by its ItemPointerArea
// then, and dropped when it leaves): the timer that opens the tip after
// 700 ms and, while the tip shows, its watch.
Item {
    id: tip
    property ItemPointerArea area: null

    Loader {
        active: tip.area !== null && tip.area.tip_shown
        sourceComponent: TipWatch {
            owner: tip.area
            scope: tip.area.tip_scope()
            probe: tip.area.tip_probe
            onLost: {
                tip.area.drop_tip()
                tip.area.tip_spent = true
            }
        }
    }
    Timer {
        interval: 700
        repeat: true
        running: tip.area !== null && tip.area.tip_ready && !tip.area.tip_shown && !tip.area.tip_spent
        onTriggered: {
            const at = tip.area.mapToItem(null, tip.area.mouseX, tip.area.mouseY)
            tip.area.tip_probe = Qt.point(at.x, at.y)
            // Not over something that covers the row (the quick peek, a menu).
            if (!Placement.item_within(Placement.uppermost_item_at(area, at.x, at.y), tip.area.tip_scope())) {
                tip.area.tip_spent = true
                return
            }
            tip.area.tip_shown = true
            // The window names the item once the tip is open (hovered).
            InfoTipState.path = ""
            InfoTipState.title = tip.area.row.name
            let detail = tip.area.row.type
            if (tip.area.row.size !== "")
                detail += "\n" + qsTranslate("FileList", "Size: %1").arg(tip.area.row.size)
            if (tip.area.row.modified !== "")
                detail += "\n" + qsTranslate("FileList", "Modified: %1").arg(tip.area.row.modified)
            InfoTipState.text = detail
            InfoTipState.x = at.x
            InfoTipState.y = at.y
            InfoTipState.shown = true
            if (tip.area.view) tip.area.view.tip_opened(tip.area.row_index)
            else tip.area.tip_opened()
        }
    }
}
