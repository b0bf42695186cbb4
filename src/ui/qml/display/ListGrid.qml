import QtQml.Models
import QtQuick
import Orvanel.Ui

// The grid of a display's List view: items top to bottom in columns 240 px
// wide, scrolled sideways. Made by the display while it shows the List view,
// by its file, so that its cells' types load when it is first shown.
GridView {
    // The display it is in, whose rows, metrics and handlers its cells use.
    required property DisplayPane pane
    objectName: "list_view"
    visible: pane.view_mode === 1
    width: pane.width
    height: pane.page_lines * pane.density_row + pane.density_row / 2
    flow: GridView.FlowTopToBottom
    cellWidth: 240
    cellHeight: pane.density_row
    boundsBehavior: Flickable.StopAtBounds
    interactive: false
    keyNavigationEnabled: false
    // Pooled lines go with the view mode: a hidden view never lets its pool go by itself.
    reuseItems: pane.view_mode === 1
    cacheBuffer: 0
    highlightFollowsCurrentItem: false
    model: list_rows
    Accessible.role: Accessible.List
    Accessible.name: pane.record ? pane.record.list_label : ""
    // Only the list of the view shown is there for assistive technology.
    Accessible.focused: visible && pane.list_has_keyboard
    Accessible.ignored: !visible
    // What the lines read of the display, read here once: a line that follows
    // these holds one dependency for each, not two (the display, then its
    // property). The lines' height is the grid's cellHeight.
    readonly property int cells_display: pane.index_
    readonly property var cells_pointer_memory: pane.pointer_memory
    readonly property bool cells_replacing: pane.rows_replacing
    readonly property bool cells_list_active: pane.list_has_focus
    readonly property int cells_drop_row: pane.drop_row
    readonly property int cells_focused_row: pane.focused_row
    readonly property int cells_rename_row: pane.rename_row
    readonly property var cells_rename_state: pane.rename_editor
    Component {
        id: list_slot
        Item {
            id: slot
            // Named only while on screen, not while waiting in the pool;
            // hidden there (the list only culls it), so that assistive
            // technology never meets it. Set by the pool's handlers below.
            property bool pooled: false
            objectName: "list_slot"
            // The drop probe: any item row names itself (the app tells folder rows apart).
            property int probe_kind: 1
            readonly property int probe_display: cells_display
            readonly property int probe_index: slot.index
            required property var model
            required property int index
            width: 240
            height: cellHeight
            // The row being renamed draws above the rows after it: its message hangs below it.
            z: cells_rename_row >= 0 && cells_rename_row === slot.index ? 1 : 0
            GridView.onPooled: {
                pooled = true
                visible = false
                objectName = ""
                probe_kind = 0
                list_row.drop_tip()
            }
            GridView.onReused: {
                pooled = false
                visible = true
                objectName = "list_slot"
                probe_kind = 1
            }
            FileRow {
                id: list_row
                row: slot.model
                pointer_memory: cells_pointer_memory
                jump: slot.pooled || cells_replacing
                view_mode: 1
                row_width: 240
                row_height: cellHeight
                selected: slot.model.selected
                list_active: cells_list_active
                drop_target: cells_drop_row === slot.index
                focused: cells_focused_row >= 0 && cells_focused_row === slot.index
                editing: cells_rename_row >= 0 && cells_rename_row === slot.index
                rename_state: cells_rename_state
                onOpen: pane.item_opened(slot.index, false)
                onOpen_other: pane.item_opened(slot.index, true)
                onPressed: (right, ctrl, shift, alt) => pane.item_pressed(slot.index, right, ctrl, shift, alt)
                onReleased: pane.item_released(slot.index)
                onMenu_at: (x, y) => pane.item_menu(slot.index, x, y)
                onDrag_started: pane.item_dragged(slot.index)
                onPointer_moved: pane.probe(slot.index, slot.model.is_folder)
                onScroll_by: delta => pane.wheel_scroll(delta)
                onZoom: step => pane.zoom(step)
                onTip_opened: pane.tip_opened(slot.index)
                onRename_edited: text => pane.rename_edited(text)
                onRename_finished: (code, text) => pane.rename_finished(slot.index, code, text)
            }
        }
    }
    DelegateModel {
        id: list_rows
        model: pane.list_rows_shown
        delegate: list_slot
    }
}
