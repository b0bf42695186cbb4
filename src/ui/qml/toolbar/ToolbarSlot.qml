import QtQuick
import Orvanel.Ui

// One item of a toolbar row: a button or menu button, a separator line or a
// room that takes the free width. A plain button loses its label at fit
// level 1 unless kept, at level 2 unless always shown. An item whose right
// end passes the row's width less 48 px while the row overflows is hidden
// behind "More buttons"; each change is reported.
Item {
    id: slot
    // The row (ToolbarRow) it is in, whose fit level, overflow, width and
    // parts it reads where it uses them, and the row's place: given by the
    // row as it adds the slot.
    property Item bar_row: null
    property int toolbar_index: 0
    // The item's place in its toolbar (the row's delegate takes it from its
    // model) and its kind, read from the row's model as the slot completes
    // (the row is made anew when its items change kind). The other roles are
    // read from the model where they are used, as the row is told they
    // changed: a role on every slot, kept up to date by the model, weighed
    // more than the reads.
    property int index: 0
    readonly property alias item_index: slot.index
    property int kind: 0
    // Whether the item's right end passes the row's width less 48 px while
    // the row overflows: set by the row after each layout of its items and
    // each change of its width or overflow (one pass over its slots in place
    // of a binding in every slot).
    property bool overflowing: false
    // The button or menu button, or a separator's line (a room has neither),
    // made from the row's components when the slot is complete: a Loader and
    // components of its own in every slot weighed more than the part itself.
    property Item part: null
    // The width the item takes at the row's fit level `level`: with its
    // label (0), with it where the item keeps it when compact (1), with it
    // where it is always shown (2). A separator 1 px, a room nothing, a
    // button its own width with its label (it has one) or without, by the
    // item as the row's model has it now. Read as the row measures its items
    // (ToolbarRow.measure), in place of three bindings in every slot.
    function level_width(level) {
        if (kind === 2)
            return 1
        if (kind === 3 || !part)
            return 0
        if (level > 0 && kind !== 1) {
            const items = bar_row ? bar_row.items : null
            if (Rows.field(items, index, "always_labelled") !== true
                    && (level === 2 || Rows.field(items, index, "labelled_when_compact") !== true))
                return part.bare_width
        }
        return part.full_width
    }
    // The width the item takes now, rounded up to the whole pixel, but a
    // room's (the width the row's other items leave): the row sets it on the
    // slot as it measures its items, in place of a binding in every slot.
    function own_width() {
        return kind === 2 ? 1 : kind !== 3 && part ? Math.ceil(part.implicitWidth) : 0
    }
    implicitHeight: 40
    onOverflowingChanged: {
        if (part)
            part.visible = !overflowing
        MainWindow.toolbar_event(toolbar_index, item_index, overflowing)
    }
    // Gives the button the roles it shows that change while it lives, read
    // from the row's model `items` as the row is told the item changed (in
    // place of a binding for each in the button, or a handler in the slot).
    function pass_roles(items) {
        if (!part || kind > 1)
            return
        part.label = Rows.field(items, index, "label")
        part.tooltip = Rows.field(items, index, "tooltip")
        part.icon = Rows.field(items, index, "icon")
        part.checkable = Rows.field(items, index, "checkable")
        part.checked = Rows.field(items, index, "checked")
        pass_state()
    }
    // Whether the button shows without its label at the row's fit level
    // (a plain button not always labelled, at level 2 or, unless kept when
    // compact, at level 1), and whether it takes presses (its command is
    // available, or Customize is open): read from the row's model and state.
    // Given to the button by the slot as the row's fit level, the item or
    // Customize changes (the row tells its slots), in place of a binding
    // for each in every button.
    function compact_now() {
        const items = bar_row ? bar_row.items : null
        const level = bar_row ? bar_row.fit_level : 0
        return Rows.field(items, index, "kind") === 0 && !Rows.field(items, index, "always_labelled")
            && (level === 2 || (level === 1 && !Rows.field(items, index, "labelled_when_compact")))
    }
    function enabled_now() {
        return (bar_row !== null && Rows.field(bar_row.items, index, "enabled") === true) || CustomizeState.open
    }
    function pass_state() {
        if (!part || kind > 1)
            return
        part.compact = compact_now()
        part.enabled = enabled_now()
    }
    // Made complete by its row as the row's repeater adds it (one handler
    // there in place of one in every slot).
    function complete() {
        // Named once: its row and its place in it stay while it lives.
        objectName = "toolbarSlot" + toolbar_index + "_" + item_index
        const items = bar_row ? bar_row.items : null
        kind = Rows.field(items, index, "kind")
        if (bar_row && kind <= 1)
            part = bar_row.button_part.createObject(slot, {
                slot: slot, bar: bar_row, visible: !overflowing, label: Rows.field(items, index, "label"),
                tooltip: Rows.field(items, index, "tooltip"), icon: Rows.field(items, index, "icon"),
                menu_arrow: Rows.field(items, index, "has_menu") === true,
                checkable: Rows.field(items, index, "checkable") === true,
                checked: Rows.field(items, index, "checked") === true, compact: compact_now(), enabled: enabled_now() })
        else if (bar_row && kind === 2)
            part = bar_row.line_part.createObject(slot, { visible: !overflowing })
        // (An item that overflows is reported as the row marks it so.)
        if (CustomizeState.open)
            set_editing(true)
    }

    // While Customize is open, the item's edit area (ToolbarSlotEdit) over it;
    // by its file, made only then and dropped when Customize closes (the row
    // tells its slots, in place of a binding to Customize in each).
    property Item edit: null
    function set_editing(editing) {
        pass_state()
        if (editing && !edit) {
            edit = Qt.createComponent("ToolbarSlotEdit.qml").createObject(slot, { slot: slot })
        } else if (!editing && edit) {
            edit.destroy()
            edit = null
        }
    }
}
