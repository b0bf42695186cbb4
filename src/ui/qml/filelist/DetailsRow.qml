import QtQuick
import Orvanel.Ui

// One item of the Details view: a cell per column under the column header,
// the hover, selection, drop-target and focus looks, the pointer gestures
// handed to the view's functions for the row (a press on a folder's expander
// toggles it) and the item tip. The row is its own pointer area, rather than
// having one above its cells: one item a row less, and no bindings that hand
// the row's state to it.
ItemPointerArea {
    id: root
    // The pointer area's row, editing, row_index and view are the row's: the
    // model's row (null once it is gone while the line's own row stays a
    // moment, a line going away: what reads it then reads nothing), whether
    // it is renamed in place, its index in the view's rows model (where the
    // column cells read their texts), and the display pane whose functions
    // take the row's gestures (item_opened, item_pressed ...), called with
    // row_index: handlers on the view's side would cost every row a
    // connection a gesture. The row reads what every row of the view shares
    // from the view (its columns, its rows model, the rename editor's state,
    // where the pointer was last seen), rather than through a property and
    // a binding of its own each.
    // Where the row only
    // hands a state on, the state is the part's own (an alias), not a
    // property and a binding more on every row.
    property bool selected: false
    // The line shows another item now (reused, or another folder's row): its
    // colour changes at once rather than fading from the last item's.
    property alias jump: fade.jump
    property bool drop_target: false
    property bool focused: false
    property alias show_expanders: cells.expanders
    // The list has the keyboard focus (the view's, read where the row's looks
    // need it rather than bound on every row).
    function list_active() {
        return view === null || view.list_has_focus
    }

    // The row's size and its frame's, set by its line as the line's changes
    // (the frame keeps 4 px either side), not bound on every row.
    function fit(w, h) {
        width = w
        height = h
        frame.width = w - 8
        frame.height = h
    }
    // The cells show the view's columns, and its rows at the row's index: set
    // as the row takes its index (DetailsLineRow), not bound on every row.
    function show_cells() {
        cells.columns = view ? view.columns : null
        cells.rows = view ? view.rows : null
        cells.row_index = row_index
    }
    is_row: true
    // The folder expander's band, read at a press rather than bound on every row.
    function in_zone(x) {
        const band = cells.expander_band
        return band >= 0 && x >= 4 + band && x < 20 + band
    }
    // While the row is renamed in place its editor, inside it, takes the
    // pointer: the row stays enabled and takes neither buttons nor hover
    // (which ends its hover as disabling would), and its cells leave out the
    // name. Set as the renaming starts and ends (the pointer area's own
    // defaults before), not bound on every row.
    enabled: true
    onEditingChanged: {
        hoverEnabled = !editing
        acceptedButtons = editing ? Qt.NoButton : Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        cells.name_shown = !editing
    }
    // The drop target's border, set as a drag comes over the row and leaves
    // it: rows never under a drag have no border at all.
    onDrop_targetChanged: {
        frame.border.color = Theme.accent
        frame.border.width = drop_target ? 1 : 0
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: cells.name
    // The description is the row's cells, each with its column's title (DetailsCells).
    Accessible.selectable: true
    // Accessible.selected follows `selected` (onSelectedChanged).
    // The list's focused row has the keyboard for assistive technology: set
    // with `focused` (DetailsLineRow).

    Rectangle {
        id: frame
        x: 4
        radius: 4
        ColorFade on color {
            id: fade
            // (the row read once: each read of it is a dependency more)
            to: {
                const row = root
                return row.drop_target ? Theme.selection
                    : !row.selected ? (row.containsMouse ? Theme.fill_hover : "transparent")
                    : !row.list_active() ? Theme.fill_neutral
                    : row.containsMouse ? Theme.selection_strong : Theme.selection
            }
            duration: Theme.motion_fast
        }

        // The Name cell's parts, in the place its column keeps in the row of
        // cells below (which lays it out and draws the icon and the name
        // there): indented by the item's depth, the folder expander (while
        // expanders are shown), the label mark on the icon, the cloud badge
        // after the name, or the in-place editor after the icon. Drawn above
        // the cells (the mark lies on the icon) and faded with them while the
        // item is cut; read before them by assistive technology.
        //
        // The folder expander, shown on a folder's row while expanders are
        // shown (DetailsRowExpander): one drawn item that reads the cells,
        // and places and fades itself with them, made only on those rows (a
        // file's row has no chevron, nothing to press, and nothing for
        // assistive technology there), first among the row's elements for
        // assistive technology. With what only some rows show, made only on
        // those (the label mark, the cloud badge and the in-place editor).
        Loader {
            id: rare_parts
            z: 1
            active: cells.extras
            // Placed and faded as it is made, on the few rows that make it.
            sourceComponent: Item {
                x: cells.name_x
                opacity: cells.cut ? 0.5 : 1.0
                Loader {
                    active: root.row !== null && root.row.label_colour !== 0
                    x: cells.icon_x + 10
                    y: Theme.row_height / 2 + 1
                    sourceComponent: Rectangle {
                        width: 9
                        height: 9
                        radius: 4.5
                        color: root.row ? FileList.packed_colour(root.row.label_colour) : "transparent"
                        border.width: 1.5
                        border.color: Theme.surface
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTranslate("FileList", "Label: %1").arg(root.row ? root.row.label : "")
                        Accessible.ignored: !visible
                    }
                }
                Loader {
                    active: cells.badge
                    x: cells.name_start + cells.name_drawn_width + 8
                    y: (root.height - 16) / 2
                    sourceComponent: CloudGlyph {
                        readonly property int cloud: root.row ? root.row.cloud : 0
                        width: 16
                        height: 16
                        color: cloud === 3 ? Theme.accent : Theme.text_secondary
                        fill: cloud === 1 ? "transparent" : color
                        Accessible.role: Accessible.Graphic
                        Accessible.name: cloud === 1 ? qsTranslate("FileList", "Online only")
                            : cloud === 2 ? qsTranslate("FileList", "On this device")
                            : qsTranslate("FileList", "Always on this device")
                    }
                }
                Loader {
                    active: root.editing
                    x: cells.name_start
                    y: (Theme.row_height - 24) / 2
                    width: Math.max(96, cells.name_width - cells.name_start - 8)
                    // The editor's type loads at the first renaming, not with the rows.
                    function make() {
                        setSource("InlineRenameEditor.qml", {
                            request: Qt.binding(() => root.view.rename_editor)
                        })
                    }
                    Component.onCompleted: if (active) make()
                    onActiveChanged: if (active && source.toString() === "") make()
                    onLoaded: {
                        item.rename_edited.connect(text => root.view.rename_edited(text))
                        item.rename_finished.connect((code, text) => root.view.rename_finished(root.row_index, code, text))
                    }
                }
            }
        }
        // The icon, the name and the text cells of the other columns, drawn by
        // one item; the rest of the Name column's place is the Name cell's above.
        // As high as the theme's rows (as the row), drawn faded while the item is cut.
        DetailsCells {
            id: cells
            theme_look: true
            draws_icon: true
            onHas_expanderChanged: root.show_expander()
        }
    }
    // The expander, made from the view's component (one for all its rows)
    // as the cells come to show one, and dropped as they stop.
    property Item expander: null
    function show_expander() {
        if (cells.has_expander && !expander) {
            const maker = view ? view.row_expander_maker() : Qt.createComponent("DetailsRowExpander.qml")
            expander = maker.createObject(frame, { row: root, cells: cells })
            FileList.stack_before(expander, rare_parts)
        } else if (!cells.has_expander && expander) {
            // It stops reading the cells at once; its deletion waits for the event loop.
            expander.visible = false
            expander.cells = null
            expander.destroy()
            expander = null
        }
    }
    // The selected row's mark and the focused row's ring (DetailsRowMarks), by
    // its file: made only on those rows, above the cells. Shown as the
    // selection changes and, by the line, as the focus does (set, not bound).
    onSelectedChanged: {
        Accessible.selected = selected
        show_marks()
    }
    property Item marks: null
    function show_marks() {
        const marked = selected || focused
        if (marked && !marks) {
            marks = Qt.createComponent("DetailsRowMarks.qml").createObject(frame, { row: root })
        } else if (!marked && marks) {
            marks.visible = false
            marks.destroy()
            marks = null
        }
    }
}
