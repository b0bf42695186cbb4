import QtQuick
import Orvanel.Ui

// One item of a toolbar row: a button or menu button, which this bar button
// is itself, or a separator line or a room that takes the free width, which
// show no button (no face, no Tab stop, nothing for assistive technology). A
// plain button loses its label at fit level 1 unless kept, at level 2 unless
// always shown. An item whose right end, where the row lays it out, passes
// the row's width less 48 px while the row overflows is hidden behind "More
// buttons"; each change is reported.
BarItem {
    id: slot
    // The row (ToolbarRow) it is in, whose fit level, overflow and parts it
    // reads where it uses them.
    property Item bar_row: null
    property int toolbar_index: 0
    // The item's place in its toolbar and its roles (the row's delegate takes
    // them from its model: the label, tooltip, icon, menu and checked states
    // are the button's own).
    property int index: 0
    readonly property alias item_index: slot.index
    property int kind: 0
    // The row's object of the item's roles, whose enabled role the button reads.
    required property var model
    property bool always_labelled: false
    property bool labelled_when_compact: false
    compact: kind === 0 && !always_labelled
             && bar_row !== null
             && (bar_row.fit_level === 2 || (bar_row.fit_level === 1 && !labelled_when_compact))
    readonly property bool overflowing: bar_row !== null && bar_row.overflow_from <= index
    // The button (the slot itself) or a separator's line (a room has neither),
    // the line made from the row's component when the slot is complete.
    property Item part: null
    // The widths the item takes at the row's three levels: with its label,
    // with it where the item keeps it when compact, and with it where it is
    // always shown. A separator 1 px, a room nothing, a button its own width
    // with its label (it has one) or without. Read by the row's binding, which
    // follows what they read, in place of three bindings in every slot.
    function level_widths() {
        if (kind === 2)
            return [1, 1, 1]
        if (kind === 3)
            return [0, 0, 0]
        const bare = bare_width()
        const full = label !== "" ? labelled_width() : bare
        return [full, kind === 1 || labelled_when_compact || always_labelled ? full : bare,
                kind === 1 || always_labelled ? full : bare]
    }
    objectName: "toolbarSlot" + toolbar_index + "_" + item_index

    // A room takes the width the row's other items leave; the others their
    // own, rounded up to the whole pixel (one binding, no implicit width).
    width: kind === 3 ? (bar_row ? bar_row.room_width : 0) : kind === 2 ? 1 : Math.ceil(implicitWidth)
    // In the middle of the row's 40 px.
    y: 4
    visible: !overflowing
    enabled: model.enabled || CustomizeState.open
    onClicked: (x, y) => MainWindow.press_toolbar_item(toolbar_index, item_index, x, y)
    onContext_requested: (x, y) => MainWindow.show_toolbar_item_menu(toolbar_index, item_index, x, y)
    onOverflowingChanged: MainWindow.toolbar_event(toolbar_index, item_index, overflowing)
    // Made complete by its row as the row's repeater adds it (one handler
    // there in place of one in every slot).
    function complete() {
        if (kind <= 1) {
            part = slot
        } else {
            // No button: what only a button shows or tells is fixed, which
            // drops the bindings that would follow it.
            bar_face.visible = false
            activeFocusOnTab = false
            implicitWidth = 0
            Accessible.ignored = true
            Accessible.name = ""
            Accessible.description = ""
            Accessible.checkable = false
            Accessible.checked = false
            if (kind === 2 && bar_row)
                part = bar_row.line_part.createObject(slot)
        }
        if (overflowing)
            MainWindow.toolbar_event(toolbar_index, item_index, true)
        if (CustomizeState.open)
            set_editing(true)
    }

    // While Customize is open, the item's edit area (ToolbarSlotEdit) over it;
    // by its file, made only then and dropped when Customize closes (the row
    // tells its slots, in place of a binding to Customize in each).
    property Item edit: null
    function set_editing(editing) {
        if (editing && !edit) {
            edit = Qt.createComponent("ToolbarSlotEdit.qml").createObject(slot, { slot: slot })
        } else if (!editing && edit) {
            edit.destroy()
            edit = null
        }
    }
}
