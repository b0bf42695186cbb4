import QtQuick
import Orvanel.Ui

// One shown toolbar: its items from the left across the window, 8 px in from
// each side and 4 px apart. When the window is too narrow for every label the
// row drops the labels that aren't kept (level 1), then all but the ones
// always shown (level 2); when even that doesn't fit, the items past the
// right end go behind "More buttons", and every item that goes or comes back
// is reported.
Item {
    id: row
    property int toolbar_index: 0
    property string name: ""
    property var items: null
    readonly property real needed_full: needed.full
    readonly property real needed_some: needed.some
    readonly property real needed_none: needed.none
    readonly property int fit_level: needed_full <= width ? 0 : needed_some <= width ? 1 : 2
    readonly property bool overflow: width < needed_none
    // Which items pass the row's width less 48 px while it overflows: marked
    // on the slots after each layout of the items and as the row's width or
    // overflow changes.
    function mark_overflow() {
        for (let i = 0; i < slotItems.count; ++i) {
            const it = slotItems.itemAt(i)
            if (it)
                it.overflowing = overflow && 8 + it.x + it.width > width - 48
        }
    }
    onOverflowChanged: mark_overflow()
    onWidthChanged: mark_overflow()
    // The widths the items take at the three levels, as a row of them 4 px
    // apart, 8 px in from each end, would take (an item of no width takes no
    // gap), whether a room is among them, and the width each room takes:
    // what the other items and the gaps between them all leave of the row,
    // shared alike (at least 24 px while Customize is open). Measured, and
    // each slot given its width (a room the one the others leave), as the
    // items come or go, as a button's widths change (its host tells the row),
    // and as the row's width, its items or Customize change: one pass in
    // place of bindings over every slot.
    property var needed: ({ full: 16, some: 16, none: 16, room: false })
    property real room_width: 0
    // While the row passes a change to every slot: their buttons' widths are
    // measured once after, not as each of them changes.
    property bool passing: false
    function measure() {
        if (passing)
            return
        // (Plain numbers: a pass makes no objects for the script heap.)
        let full = 16, some = 16, none = 16
        let full_n = 0, some_n = 0, none_n = 0
        let used = 0, others = 0, rooms = 0
        const n = slotItems.count
        for (let i = 0; i < n; ++i) {
            const m = slotItems.itemAt(i)
            if (!m)
                continue
            const w0 = m.level_width(0), w1 = m.level_width(1), w2 = m.level_width(2)
            if (w0 > 0) {
                full += w0
                ++full_n
            }
            if (w1 > 0) {
                some += w1
                ++some_n
            }
            if (w2 > 0) {
                none += w2
                ++none_n
            }
            if (m.kind === 3) {
                ++rooms
            } else {
                const own = m.own_width()
                if (own > 0) {
                    used += own
                    ++others
                }
            }
        }
        full += Math.max(0, full_n - 1) * 4
        some += Math.max(0, some_n - 1) * 4
        none += Math.max(0, none_n - 1) * 4
        const free = slots.width - used - Math.max(0, others + rooms - 1) * 4
        const shared = rooms === 0 ? 0 : Math.max(CustomizeState.open ? 24 : 0, Math.floor(free / rooms))
        for (let i = 0; i < n; ++i) {
            const m = slotItems.itemAt(i)
            if (m)
                m.width = m.kind === 3 ? shared : m.own_width()
        }
        room_width = shared
        // Last: a change of the fit level makes buttons compact, which
        // measures the row again.
        const was = needed
        const room = rooms > 0
        if (was.full !== full || was.some !== some || was.none !== none || was.room !== room)
            needed = { full: full, some: some, none: none, room: room }
    }
    // The buttons show bare or labelled by the level: the row tells its slots.
    onFit_levelChanged: {
        passing = true
        for (let i = 0; i < slotItems.count; ++i) {
            const it = slotItems.itemAt(i)
            if (it)
                it.pass_state()
        }
        passing = false
        measure()
    }
    readonly property bool has_room: needed.room
    objectName: "toolbarRow" + toolbar_index
    height: 44
    Accessible.role: Accessible.ToolBar
    Accessible.name: qsTr("Toolbar %1").arg(name)

    // While an item or a command is dragged: where it would land in this row,
    // the gap under the pointer (before the item whose middle is right of
    // it, the end past the last one) or the menu button under it.
    readonly property point drag_local: CustomizeState.dragging
                                        ? row.mapFromItem(null, CustomizeState.drag_x, CustomizeState.drag_y)
                                        : Qt.point(-1, -1)
    readonly property bool drag_inside: CustomizeState.dragging && drag_local.x >= 0 && drag_local.x < width
                                        && drag_local.y >= 0 && drag_local.y < height
    readonly property var drop_place: drag_inside ? place_at(drag_local.x) : null
    function place_at(px) {
        for (let i = 0; i < slotItems.count; ++i) {
            const it = slotItems.itemAt(i)
            if (!it || it.overflowing)
                continue
            const left = slots.x + it.x
            if (it.kind === 1 && Math.abs(px - (left + it.width / 2)) < it.width / 4)
                return { index: i, menu: true }
            if (px < left + it.width / 2)
                return { index: i, menu: false }
        }
        return { index: -1, menu: false }
    }
    onDrop_placeChanged: {
        if (drop_place) {
            CustomizeState.drop_toolbar = row.toolbar_index
            CustomizeState.drag_target = drop_place.index
            CustomizeState.drag_into_menu = drop_place.menu
        } else if (CustomizeState.drop_toolbar === row.toolbar_index) {
            CustomizeState.drop_toolbar = -1
        }
    }
    // Customize opens or closes: each slot makes or drops its edit area (a
    // slot made while it is open makes its own).
    readonly property bool editing: CustomizeState.open
    onEditingChanged: {
        passing = true
        for (let i = 0; i < slotItems.count; ++i) {
            const it = slotItems.itemAt(i)
            if (it)
                it.set_editing(editing)
        }
        passing = false
        measure()
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 4
        border.width: CustomizeState.open ? 1 : 0
        border.color: Theme.accent
    }
    // A right press on the row asks for the toolbars' menu; one on a dimmed
    // button, which takes no pointer itself, asks for that item's menu as
    // the button is let go, as an enabled one does.
    MouseArea {
        property int dimmed_item: -1
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: mouse => {
            dimmed_item = row.dimmed_item_at(mouse.x, mouse.y)
            if (dimmed_item >= 0)
                return
            const at = mapToItem(null, mouse.x, mouse.y)
            MainWindow.show_toolbar_item_menu(row.toolbar_index, -1, at.x, at.y)
        }
        onReleased: mouse => {
            if (dimmed_item < 0)
                return
            const item = dimmed_item
            dimmed_item = -1
            const at = mapToItem(null, mouse.x, mouse.y)
            MainWindow.show_toolbar_item_menu(row.toolbar_index, item, at.x, at.y)
        }
    }
    // The item whose dimmed button is at the point, or -1.
    function dimmed_item_at(px, py) {
        for (let i = 0; i < slotItems.count; ++i) {
            const it = slotItems.itemAt(i)
            const part = it && it.kind <= 1 ? it.part : null
            if (!part || !part.visible || part.enabled)
                continue
            const p = part.mapFromItem(row, px, py)
            if (p.x >= 0 && p.y >= 0 && p.x < part.width && p.y < part.height)
                return it.item_index
        }
        return -1
    }

    // The items from the left, each at its own width (a whole number of
    // pixels), a room at the width the others leave; without a room the
    // width they leave stays past the last one. An item of no width (a room
    // the others leave nothing) takes no gap, as the widths above count.
    Row {
        id: slots
        x: 8
        y: 4
        width: Math.max(0, row.width - 16)
        height: 40
        spacing: 4
        onPositioningComplete: row.mark_overflow()
        onWidthChanged: row.measure()
        Repeater {
            id: slotItems
            model: row.items
            // The row and its place are given once, as the slot is added
            // (both stay while the row lives: the window makes its rows anew
            // when its toolbars change), then the slot completes itself.
            onItemAdded: (index, item) => {
                item.toolbar_index = row.toolbar_index
                item.bar_row = row
                item.complete()
                // Once the row has every slot (the slots come in their order
                // as the row is made).
                if (slotItems.itemAt(slotItems.count - 1))
                    row.measure()
            }
            onItemRemoved: row.measure()
            // The slot's place is set by the model, which keeps it up to
            // date; the slot reads its roles from the model (ToolbarSlot).
            delegate: ToolbarSlot {
                required index
            }
        }
    }

    // Items changed in place: their buttons take the roles they show from
    // the model (one connection for the row).
    Connections {
        target: row.items
        function onDataChanged(from, to) {
            row.passing = true
            for (let i = from.row; i <= to.row; ++i) {
                const it = slotItems.itemAt(i)
                if (it)
                    it.pass_roles(row.items)
            }
            row.passing = false
            row.measure()
        }
    }

    // An item's button or separator line, made by its slot (ToolbarSlot) in it;
    // one component each for the whole row, of the part's own small file: a
    // component keeps room for every object and binding of its file, and of
    // the types it names, from one making to the next.
    readonly property Component button_part: Qt.createComponent("ToolbarSlotButton.qml")
    readonly property Component line_part: Qt.createComponent("ToolbarSlotLine.qml")

    // While an item or a command is dragged: the 2-px line at the gap it
    // would land in, or the frame of the menu button it would go into.
    Loader {
        active: CustomizeState.dragging
        sourceComponent: Item {
            Rectangle {
                readonly property var target_item: row.drop_place && row.drop_place.index >= 0
                                                   ? slotItems.itemAt(row.drop_place.index) : null
                readonly property var last_item: {
                    for (let i = slotItems.count - 1; i >= 0; --i) {
                        const it = slotItems.itemAt(i)
                        if (it && !it.overflowing)
                            return it
                    }
                    return null
                }
                objectName: "toolbarDropLine"
                visible: row.drop_place !== null && !row.drop_place.menu
                x: target_item ? slots.x + target_item.x - 3
                               : last_item ? slots.x + last_item.x + last_item.width + 1 : 8
                y: 6
                width: 2
                height: 32
                color: Theme.accent
            }
            Rectangle {
                readonly property var target_item: row.drop_place && row.drop_place.menu
                                                   ? slotItems.itemAt(row.drop_place.index) : null
                objectName: "toolbarDropMenu"
                visible: target_item !== null
                x: target_item ? slots.x + target_item.x : 0
                y: 4
                width: target_item ? target_item.width : 0
                height: 40
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: Theme.accent
            }
        }
    }

    // "More buttons", while items are behind it.
    Loader {
        active: row.overflow
        x: row.width - width - 8
        y: 4
        sourceComponent: BarItem {
            objectName: "moreButtons"
            width: Math.max(implicitWidth, 32)
            height: 32
            icon: 17
            tooltip: qsTr("More buttons: the ones this window is too narrow for")
            onClicked: (x, y) => MainWindow.show_toolbar_menu(row.toolbar_index, x, y)
        }
    }
}
