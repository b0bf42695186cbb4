import QtQml.Models
import QtQuick
import Orvanel.Ui

// The grid of a display's icon views (Small icons, Large icons, Tiles,
// Thumbnails): items_per_row cells a line from x 4; a heading starts a line
// and draws across it. Made by the display while it shows one of these views,
// by its file, so that its cells' types load when one is first shown.
GridView {
    // The display it is in, whose rows, metrics and handlers its cells use,
    // and the height of its file area.
    required property DisplayPane pane
    required property real area_height
    objectName: "icon_view"
    visible: pane.view_mode >= 2
    width: Math.min(pane.width, 4 + pane.items_per_row * pane.tile_width + pane.tile_width / 2)
    height: area_height
    leftMargin: 4
    cellWidth: pane.tile_width
    cellHeight: pane.row_height
    boundsBehavior: Flickable.StopAtBounds
    interactive: false
    keyNavigationEnabled: false
    // Pooled lines go with the view mode: a hidden view never lets its pool go by itself.
    reuseItems: pane.view_mode >= 2
    cacheBuffer: 0
    highlightFollowsCurrentItem: false
    model: icon_rows
    Accessible.role: Accessible.List
    Accessible.name: pane.record ? pane.record.list_label : ""
    // Only the list of the view shown is there for assistive technology.
    Accessible.focused: visible && pane.list_has_keyboard
    Accessible.ignored: !visible
    // What the cells read of the display, read here once: a cell that follows
    // these holds one dependency for each, not two (the display, then its
    // property). The cells' size is the grid's cellWidth and cellHeight.
    readonly property int cells_display: pane.index_
    readonly property int cells_view_mode: pane.view_mode
    readonly property int cells_thumb_size: pane.thumb_size
    readonly property var cells_pointer_memory: pane.pointer_memory
    readonly property bool cells_replacing: pane.rows_replacing
    readonly property bool cells_list_active: pane.list_has_focus
    readonly property int cells_drop_row: pane.drop_row
    readonly property int cells_focused_row: pane.focused_row
    readonly property int cells_rename_row: pane.rename_row
    readonly property var cells_rename_state: pane.rename_editor
    Component {
        id: icon_cell
        Item {
            id: cell
            // Named only while on screen, not while waiting in the pool;
            // hidden there (the list only culls it), so that assistive
            // technology never meets it. Set by the pool's handlers below.
            property bool pooled: false
            objectName: "icon_cell"
            // The drop probe: any item row names itself (the app tells folder rows apart).
            property int probe_kind: 1
            readonly property int probe_display: cells_display
            readonly property int probe_index: cell.index
            required property var model
            required property int index
            width: cellWidth
            height: cellHeight
            // The row being renamed draws above the rows after it: its message hangs below it.
            z: cells_rename_row >= 0 && cells_rename_row === cell.index ? 1 : 0
            GridView.onPooled: {
                pooled = true
                visible = false
                objectName = ""
                probe_kind = 0
                if (icon_row.item) icon_row.item.drop_tip()
            }
            GridView.onReused: {
                pooled = false
                visible = true
                objectName = "icon_cell"
                probe_kind = 1
            }
            // The heading's place is worked out only in a heading, not in every cell.
            Loader {
                active: cell.model.is_heading
                sourceComponent: GroupHeading {
                    y: pane.row_height - pane.density_row
                    width: pane.width - 8
                    label: cell.model.heading
                    count: cell.model.group_count
                    expanded: !cell.model.collapsed
                    onToggled: pane.group_toggled(cell.index)
                }
            }
            Loader {
                id: icon_row
                // The row read once: each read in a binding is a dependency of its own.
                active: {
                    const row = cell.model
                    return !row.is_heading && !row.filler
                }
                sourceComponent: file_row
            }
            Component {
                id: file_row
                FileRow {
                    row: cell.model
                    pointer_memory: cells_pointer_memory
                    jump: cell.pooled || cells_replacing
                    view_mode: cells_view_mode
                    row_width: cellWidth
                    row_height: cellHeight
                    thumb_size: cells_thumb_size
                    selected: cell.model.selected
                    list_active: cells_list_active
                    drop_target: cells_drop_row === cell.index
                    focused: cells_focused_row >= 0 && cells_focused_row === cell.index
                    editing: cells_rename_row >= 0 && cells_rename_row === cell.index
                    rename_state: cells_rename_state
                    onOpen: pane.item_opened(cell.index, false)
                    onOpen_other: pane.item_opened(cell.index, true)
                    onPressed: (right, ctrl, shift, alt) => pane.item_pressed(cell.index, right, ctrl, shift, alt)
                    onReleased: pane.item_released(cell.index)
                    onMenu_at: (x, y) => pane.item_menu(cell.index, x, y)
                    onDrag_started: pane.item_dragged(cell.index)
                    onPointer_moved: pane.probe(cell.index, cell.model.is_folder)
                    onZoom: step => pane.zoom(step)
                    onTip_opened: pane.tip_opened(cell.index)
                    onRename_edited: text => pane.rename_edited(text)
                    onRename_finished: (code, text) => pane.rename_finished(cell.index, code, text)
                }
            }
        }
    }
    DelegateModel {
        id: icon_rows
        model: pane.icon_rows_shown
        delegate: icon_cell
    }
}
