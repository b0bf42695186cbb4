import QtQml.Models
import QtQuick
import Orvanel.Ui

// One display of a main window: the frame, the slots of the tab row, the
// toolbar, the filter bar and the status strip, the column header, and the
// file area with the file views, their scroll bars, the rubber band, the
// loading bars and the listing message. Everything the user does leaves as
// a MainWindow callback with the display's index first.
Rectangle {
    id: root
    // The display's index in the window (the display area passes it); its
    // record is then the displays model's entry.
    property int display: -1
    property DisplayRow record: MainWindow.displays_model && display >= 0
                                 ? MainWindow.displays_model.object_at(display) : null
    readonly property int index_: {
        const r = record
        return display >= 0 ? display : r ? r.display : 0
    }

    // Bindings read the record once, into a constant: each read of it is a
    // dependency more.
    readonly property int view_mode: {
        const r = root.record
        return r ? r.view_mode : 0
    }
    readonly property var rows: {
        const r = root.record
        return r ? r.rows : null
    }
    // The rows each view shows: only the view of the view mode has them. As
    // properties, they change only with their value: a delegate model given
    // its model again (a change between two icon views) makes its items anew.
    readonly property QtObject details_rows_shown: view_mode === 0 ? rows : null
    readonly property QtObject list_rows_shown: view_mode === 1 ? rows : null
    readonly property QtObject icon_rows_shown: view_mode >= 2 ? rows : null
    readonly property int row_total: {
        const r = rows
        return r ? r.count : 0
    }
    readonly property bool rows_replacing: {
        const r = rows
        return r ? r.replacing : false
    }
    // What the rows read of the record. Its object can go before the rows
    // (the display closing): they then read these, never a null record.
    readonly property int current_row: {
        const r = root.record
        return r ? r.current_row : -1
    }
    readonly property int rename_row: {
        const r = root.record
        return r ? r.rename_row : -1
    }
    readonly property var rename_editor: {
        const r = root.record
        return r ? r.rename_editor : null
    }
    readonly property var columns: {
        const r = root.record
        return r ? r.columns : null
    }
    readonly property bool can_expand_folders: {
        const r = root.record
        return r !== null && r.can_expand_folders
    }
    readonly property int thumb_size: {
        const r = root.record
        return r ? r.thumb_size : 128
    }
    readonly property bool list_has_focus: file_focus.activeFocus
    // The list itself has the keyboard (not its in-place editor): what assistive technology is told.
    readonly property bool list_has_keyboard: list_has_focus && root.Window.activeFocusItem === file_focus
    // An overlay of the window holds the keyboard: the list doesn't take it when asked.
    property bool focus_blocked: false

    // File-view metrics.
    readonly property real density_row: Theme.row_height
    // Where the pointer was last seen over the items, shared by them all: an
    // item scrolled under a pointer at rest gives no item tip.
    readonly property var pointer_memory: ({ x: NaN, y: NaN })
    function pointer_seen_at(item, x, y) {
        const at = item.mapToItem(null, x, y)
        pointer_memory.x = at.x
        pointer_memory.y = at.y
    }
    readonly property real row_height: view_mode <= 2 ? density_row : view_mode === 3 ? 116
        : view_mode === 4 ? 64 : thumb_size + 44
    readonly property real tile_width: view_mode === 2 ? 220 : view_mode === 3 ? 112 : view_mode === 4 ? 264
        : thumb_size + 16
    readonly property int items_per_row: view_mode <= 1 ? 1 : Math.max(1, Math.floor((width - 8 - 16) / tile_width))
    readonly property int page_lines: Math.max(1, Math.floor((file_area.height - 16) / density_row))
    readonly property real details_width: {
        const r = record
        return Math.max(width, (r ? r.content_width : 0) + 8)
    }
    readonly property real header_height: Theme.density === 0 ? 28 : Theme.density === 2 ? 40 : 32

    // The active view's offsets: 0 or negative.
    readonly property real scroll_x: view_mode === 0 ? -(details_view.contentX - details_view.originX)
        : view_mode === 1 && list_view ? -(list_view.contentX - list_view.originX) : 0
    readonly property real scroll_y: view_mode === 0 ? -(details_view.contentY - details_view.originY)
        : view_mode === 1 || !icon_view ? 0 : -(icon_view.contentY - icon_view.originY)
    // The icon views' and the List view's grids, made while the pane shows
    // one of them (the Details view is the pane's own): null while it doesn't.
    readonly property GridView icon_view: icon_view_place.item
    readonly property GridView list_view: list_view_place.item

    // The rubber band: corners in content coordinates, the pointer in the file area.
    property bool rubber_band_active: false
    property real rubber_band_x1: 0
    property real rubber_band_y1: 0
    property real rubber_band_x2: 0
    property real rubber_band_y2: 0
    property real pointer_x: 0
    property real pointer_y: 0
    readonly property real autoscroll_dx: view_mode !== 1 ? 0
        : pointer_x < 0 ? pointer_x : pointer_x > width ? pointer_x - width : 0
    readonly property real autoscroll_dy: view_mode === 1 ? 0
        : pointer_y < 0 ? pointer_y : pointer_y > file_area.height ? pointer_y - file_area.height : 0
    readonly property bool autoscrolling: rubber_band_active
        && (Math.abs(autoscroll_dy) >= 0.000001 || Math.abs(autoscroll_dx) >= 0.000001)

    color: Theme.surface
    radius: 8
    border.width: 1
    border.color: {
        const r = record
        return r && r.active ? Theme.border_strong : Theme.border
    }
    clip: true

    // --- what the rows and the file area raise -------------------------------

    // A row index the rows model still has (a late callback of a row that
    // went away does nothing).
    function valid(row) {
        return record !== null && row >= 0 && row < row_total
    }
    // The file list takes the keyboard focus itself: an item inside it that
    // had the focus (the in-place editor) loses it.
    function focus_list() {
        file_focus.forceActiveFocus()
        const inner = root.Window.activeFocusItem
        if (inner && inner !== file_focus && file_focus.activeFocus)
            inner.focus = false
    }
    function item_pressed(row, right, ctrl, shift, alt) {
        focus_list()
        if (valid(row))
            MainWindow.click_item(index_, row, ctrl, shift, alt, right)
    }
    function item_released(row) {
        if (valid(row))
            MainWindow.item_released(index_, row)
    }
    function item_opened(row, other) {
        if (!valid(row))
            return
        if (other)
            MainWindow.open_item_b(index_, row, 1)
        else
            MainWindow.open_item(index_, row, 0)
    }
    function item_menu(row, x, y) {
        if (valid(row))
            MainWindow.open_item_menu(index_, row, x, y)
    }
    function item_dragged(row) {
        if (valid(row))
            MainWindow.drag_out_started(index_)
    }
    function zoom(step) {
        MainWindow.zoom_pane_view(index_, step)
    }
    function tip_opened(row) {
        if (valid(row))
            InfoTipState.hovered(index_, row)
    }
    function expand_toggled(row) {
        focus_list()
        if (valid(row))
            MainWindow.set_folder_expanded(index_, row, 2)
    }
    function group_toggled(row) {
        focus_list()
        if (valid(row))
            MainWindow.toggle_group_collapsed(index_, row)
    }
    function rename_edited(text) {
        if (record)
            MainWindow.rename_text_changed(index_, text)
    }
    // Only the editor of the row being renamed ends the renaming: one that
    // goes as the renaming moves on (another row's editor taking the keyboard)
    // speaks for a request no longer its own.
    function rename_finished(row, code, text) {
        if (valid(row) && record && row === record.rename_row)
            MainWindow.rename_commit(index_, row, code, text)
    }
    // The drop probe: a folder row names itself, any other row only the display.
    function probe(row, is_folder) {
        if (!HitProbe.active)
            return
        HitProbe.hit_b = is_folder ? 1 : 2
        HitProbe.hit_c = index_
        HitProbe.hit_a = is_folder ? row : -1
    }
    // The folder row a drop would go into, else -1: what the rows compare their index with.
    readonly property int drop_row: HitProbe.active && HitProbe.hit_b === 1 && HitProbe.hit_c === index_
                                    ? HitProbe.hit_a : -1
    // The row drawn with the focus ring, else -1.
    readonly property int focused_row: list_has_focus && current_row >= 0 ? current_row : -1

    // --- viewport report, band, autoscroll ------------------------------------

    function to_int(v) {
        if (isNaN(v))
            return 0
        return Math.max(-2147483648, Math.min(2147483647, Math.trunc(v)))
    }
    function report_viewport() {
        if (!record)
            return
        const top = file_area.mapToItem(null, 0, 0)
        if (view_mode === 1 && list_view) {
            const x = -(list_view.contentX - list_view.originX)
            MainWindow.items_per_row_changed(index_, page_lines, top.y, file_area.height, top.x,
                to_int(Math.max(1, Math.floor(width / 240))),
                to_int(page_lines * Math.floor(-x / 240)), to_int(page_lines * Math.ceil((width - x) / 240) - 1))
        } else {
            MainWindow.items_per_row_changed(index_, items_per_row, top.y, file_area.height, top.x,
                to_int(Math.max(1, Math.floor(file_area.height / row_height))),
                to_int(items_per_row * Math.floor(-scroll_y / row_height)),
                to_int(items_per_row * Math.ceil((file_area.height - scroll_y) / row_height) - 1))
        }
    }
    // One report once the changes of this turn are in; the timer goes with the display.
    function queue_report() {
        report_timer.start()
    }
    Timer {
        id: report_timer
        interval: 0
        onTriggered: root.report_viewport()
    }
    function band_select() {
        const x1 = Math.min(rubber_band_x1, rubber_band_x2), x2 = Math.max(rubber_band_x1, rubber_band_x2)
        const y1 = Math.min(rubber_band_y1, rubber_band_y2), y2 = Math.max(rubber_band_y1, rubber_band_y2)
        let r1, r2, c1 = 0, c2 = 0
        if (view_mode === 1) {
            r1 = Math.floor(y1 / density_row)
            r2 = Math.floor(y2 / density_row)
            c1 = Math.floor(x1 / 240)
            c2 = Math.floor(x2 / 240)
        } else {
            r1 = Math.floor(y1 / row_height)
            r2 = Math.floor(y2 / row_height)
            if (view_mode >= 2) {
                c1 = Math.floor((x1 - 4) / tile_width)
                c2 = Math.floor((x2 - 4) / tile_width)
            }
        }
        MainWindow.rubber_band_select(index_, to_int(r1), to_int(r2), to_int(c1), to_int(c2))
    }
    function move_band_corner() {
        rubber_band_x2 = pointer_x - scroll_x
        rubber_band_y2 = pointer_y - scroll_y
    }
    function autoscroll_tick() {
        function step(d) {
            return Math.sign(d) * Math.min(40, Math.max(4, Math.abs(d) / 2))
        }
        if (Math.abs(autoscroll_dy) >= 0.000001) {
            const v = view_mode === 0 ? details_view : icon_view
            if (!v)
                return
            const low = Math.min(file_area.height - v.contentHeight, 0)
            const offset = -(v.contentY - v.originY) - step(autoscroll_dy)
            v.contentY = v.originY - Math.max(low, Math.min(offset, 0))
        }
        if (Math.abs(autoscroll_dx) >= 0.000001 && list_view) {
            const low = Math.min(width - list_view.contentWidth, 0)
            const offset = -(list_view.contentX - list_view.originX) - step(autoscroll_dx)
            list_view.contentX = list_view.originX - Math.max(low, Math.min(offset, 0))
        }
        move_band_corner()
        band_select()
    }
    // The views take the rows' changes still waiting before they move: a view
    // moved with changes waiting can lose the lines of the rows it then shows.
    function take_row_changes() {
        details_view.forceLayout()
        if (icon_view)
            icon_view.forceLayout()
        if (list_view)
            list_view.forceLayout()
    }
    // The Details view's rows for a page of lines, made in the idle time while
    // the rows of a folder being read are awaited (a read that ends at once
    // doesn't wait for them): the frame that shows the new rows then only
    // binds them. Those left over go a second after.
    property var spare_rows: []
    property int spare_making: 0
    // The makers of those rows still at work: a pane that goes stops
    // hearing from them, as its names go with it.
    property var spare_makers: []
    Component.onDestruction: {
        for (const maker of spare_makers)
            maker.onStatusChanged = null
    }
    readonly property bool awaiting_rows: {
        const r = rows
        return r !== null && r.awaiting
    }
    onAwaiting_rowsChanged: {
        if (awaiting_rows) {
            spare_start.restart()
        } else {
            spare_start.stop()
            spare_timer.restart()
        }
    }
    Timer {
        id: spare_start
        interval: 10
        onTriggered: root.make_spare_rows()
    }
    function make_spare_rows() {
        if (!awaiting_rows || view_mode !== 0 || rows.headings)
            return
        const lines = Math.ceil(details_view.height / density_row)
        const wanted = lines - Math.min(details_view.count, lines) - spare_rows.length - spare_making
        for (let i = 0; i < wanted; ++i) {
            const maker = line_row_maker().incubateObject(spare_holder, { line: null, view: root })
            if (maker.status === Component.Ready) {
                spare_rows.push(maker.object)
                continue
            }
            ++spare_making
            spare_makers.push(maker)
            maker.onStatusChanged = status => {
                if (status === Component.Loading)
                    return
                spare_makers.splice(spare_makers.indexOf(maker), 1)
                --spare_making
                if (status === Component.Ready)
                    spare_rows.push(maker.object)
                if (!awaiting_rows)
                    spare_timer.restart()
            }
        }
    }
    // The Details rows take what they show of the view's state for their row
    // (DetailsLineRow.follow_view) as it changes: the focused row and the
    // drop's row from the rows they leave and the rows they come to, the
    // rest on every line.
    function follow_row(i) {
        const line = i >= 0 && details_view ? details_view.itemAtIndex(i) : null
        if (line && line.row_item)
            line.row_item.follow_view()
    }
    function follow_rows() {
        if (!details_view)
            return
        // The lines as they are now: a line's new size lays the view out
        // again, which can make lines and take others away.
        const lines = Array.prototype.slice.call(details_view.contentItem.children)
        const w = details_width
        const h = density_row
        for (const line of lines) {
            // Sized here rather than by its own fit(): a line going away can
            // no longer run its functions.
            line.width = w
            line.height = h
            if (line.row_item)
                line.row_item.follow_view()
        }
    }
    property int followed_focus: -1
    property int followed_drop: -1
    onFocused_rowChanged: {
        follow_row(followed_focus)
        followed_focus = focused_row
        follow_row(focused_row)
    }
    onDrop_rowChanged: {
        follow_row(followed_drop)
        followed_drop = drop_row
        follow_row(drop_row)
    }
    onDetails_widthChanged: follow_rows()
    onDensity_rowChanged: follow_rows()
    onColumnsChanged: follow_rows()
    onCan_expand_foldersChanged: follow_rows()
    // The component the Details lines' rows are made from, made with the
    // first of them: a pane showing another view never holds it. It is of
    // the rows' own small file, not of the pane's: a component keeps room
    // for every object and binding of its file, and of the types it names,
    // from one making to the next.
    property Component line_rows: null
    function line_row_maker() {
        if (!line_rows)
            line_rows = Qt.createComponent("DetailsLineRow.qml")
        return line_rows
    }
    // The component of the Details rows' folder expanders
    // (DetailsRowExpander), made with the first row that shows one.
    property Component row_expander: null
    function row_expander_maker() {
        if (!row_expander)
            row_expander = Qt.createComponent("DetailsRowExpander.qml")
        return row_expander
    }
    // A new line's row: one made ahead, else made now.
    function take_line_row(line) {
        const row = spare_rows.pop()
        if (!row)
            return line_row_maker().createObject(line, { line: line, view: root })
        FileList.hand_to(row, line)
        row.parent = line
        row.line = line
        return row
    }
    Item {
        id: spare_holder
        objectName: "spare_rows"
        visible: false
        // Rows made ahead are no element of any list until a line takes them.
        Accessible.ignored: true
    }
    Timer {
        id: spare_timer
        interval: 1000
        onTriggered: {
            if (root.awaiting_rows)
                return
            for (const row of root.spare_rows)
                row.destroy()
            root.spare_rows = []
        }
    }
    // The list keeps the keyboard while it is shown another folder or tab:
    // assistive technology is told again of its row with the keyboard (or
    // of the list), once the new rows are laid out.
    onRows_replacingChanged: {
        follow_rows()
        if (!rows_replacing)
            keyboard_teller.restart()
    }
    onRowsChanged: {
        follow_rows()
        keyboard_teller.restart()
    }
    // Given back the keyboard (a card closed), the list may show other rows than when it lost it.
    onList_has_keyboardChanged: if (list_has_keyboard) keyboard_teller.restart()
    Timer {
        id: keyboard_teller
        interval: 0
        onTriggered: {
            if (!root.list_has_keyboard)
                return
            root.take_row_changes()
            FileList.tell_keyboard(root.view_mode === 0 ? details_view : root.view_mode === 1 ? list_view : icon_view)
        }
    }
    // Brings row r into view: the List view by whole columns, the others by lines.
    function reveal(r) {
        if (r < 0)
            return
        take_row_changes()
        if (view_mode === 1) {
            if (!list_view)
                return
            const c = Math.floor(r / page_lines)
            const x = -(list_view.contentX - list_view.originX)
            if (c * 240 + x < 0)
                list_view.contentX = list_view.originX + c * 240
            else if (x + (c + 1) * 240 > width)
                list_view.contentX = list_view.originX - (width - (c + 1) * 240)
        } else {
            const v = view_mode === 0 ? details_view : icon_view
            if (!v)
                return
            const l = Math.floor(r / items_per_row)
            const y = -(v.contentY - v.originY)
            let wanted = y
            if (y + l * row_height < 0)
                wanted = -l * row_height
            else if (y + (l + 1) * row_height > file_area.height)
                wanted = file_area.height - (l + 1) * row_height
            const low = Math.min(file_area.height - v.contentHeight, 0)
            v.contentY = v.originY - Math.max(low, Math.min(wanted, 0))
        }
    }
    function scroll_home() {
        take_row_changes()
        details_view.contentY = details_view.originY
        details_view.contentX = details_view.originX
        if (icon_view)
            icon_view.contentY = icon_view.originY
        if (list_view)
            list_view.contentX = list_view.originX
    }
    // The wheel over the file views (which leave it to the file area).
    function wheel_scroll(delta) {
        if (view_mode === 1) {
            if (!list_view)
                return
            const low = Math.min(width - list_view.contentWidth, 0)
            const offset = -(list_view.contentX - list_view.originX) + delta
            list_view.contentX = list_view.originX - Math.max(low, Math.min(offset, 0))
        } else {
            const v = view_mode === 0 ? details_view : icon_view
            if (!v)
                return
            const low = Math.min(file_area.height - v.contentHeight, 0)
            const offset = -(v.contentY - v.originY) + delta
            v.contentY = v.originY - Math.max(low, Math.min(offset, 0))
        }
    }

    onScroll_xChanged: queue_report()
    onScroll_yChanged: queue_report()
    onWidthChanged: queue_report()
    onView_modeChanged: {
        queue_report()
        keyboard_teller.restart()
    }
    onItems_per_rowChanged: queue_report()
    onPage_linesChanged: queue_report()
    onAutoscrollingChanged: autoscroll_timer.running = autoscrolling
    Timer {
        id: autoscroll_timer
        interval: 30
        repeat: true
        onTriggered: root.autoscroll_tick()
    }
    Connections {
        target: root.record
        function onList_labelChanged() { keyboard_teller.restart() }
        function onActive_tabChanged() { keyboard_teller.restart() }
        function onFocus_serialChanged() {
            if (!root.focus_blocked)
                root.focus_list()
        }
        function onScroll_serialChanged() {
            root.reveal(root.record.scroll_row)
        }
        function onTop_serialChanged() {
            root.scroll_home()
        }
        function onMenu_serialChanged() {
            root.open_menu_by_key()
        }
    }
    // Shift+F10 or the Menu key: the window opens the menu of the selection
    // (of the list when nothing is selected) at the focused row, brought into view.
    function open_menu_by_key() {
        const row = record.current_row
        let at = null
        const view = view_mode === 0 ? details_view : view_mode === 1 ? list_view : icon_view
        if (row >= 0 && view) {
            reveal(row)
            view.forceLayout()
            const item = view.itemAtIndex(row)
            if (item)
                at = item.mapToItem(null, Math.min(32, item.width / 2), item.height)
        }
        if (!at)
            at = file_area.mapToItem(null, 16, 16)
        MenuByKey.run(() => MainWindow.list_menu_key(index_, at.x, at.y))
    }
    Component.onCompleted: {
        if (record && record.active)
            focus_list()
        queue_report()
    }

    // --- the stack: tab row, accent bar, toolbar, filter bar, header, files, status

    Column {
        id: stack
        x: 0
        width: root.width
        // The bands stand in the column themselves: a hidden one takes no room.
        TabRow {
            objectName: "tab_row"
            visible: MainState.tab_bar_shown
            width: root.width
            height: 36
            clip: true
            record: root.record
            display: root.index_
        }
        // The display's activity stripe: the accent while it is active, grey
        // while the other display is.
        Rectangle {
            objectName: "accent_bar"
            width: root.width
            height: 2
            color: root.record && root.record.dimmed ? Theme.text_tertiary : Theme.accent
        }
        DisplayToolbar {
            objectName: "display_toolbar"
            visible: MainState.address_bar_shown || (root.record !== null && root.record.address_editing)
            width: root.width
            height: 40
            clip: true
            record: root.record
            display: root.index_
        }
        // Made anew each time the bar shows: it keeps nothing of its own.
        // By its file, so that its type loads with the first bar shown and
        // not with every display.
        Loader {
            id: filter_loader
            objectName: "filter_slot"
            active: {
                const r = root.record
                return r !== null && r.filter_shown
            }
            width: root.width
            height: active ? 40 : 0
            // Its source and bindings are given as it first shows, not with every display.
            function make() {
                setSource("FilterBar.qml", {
                    width: Qt.binding(() => root.width),
                    record: Qt.binding(() => root.record),
                    display: Qt.binding(() => root.index_),
                    focus_list: Qt.binding(() => root.focus_list)
                })
            }
            Component.onCompleted: if (active) make()
            onActiveChanged: if (active && source.toString() === "") make()
            // A bar opened from the list (the filter command, "*")
            // takes the typing.
            onLoaded: if (root.list_has_focus) item.take_focus()
        }
        // The header scrolls sideways with the columns, cut at the display's width.
        // Its width is the header's own, as wide as the columns.
        Loader {
            objectName: "header_band"
            height: root.view_mode === 0 ? root.header_height : 0
            clip: true
            active: root.view_mode === 0 && root.record !== null
            sourceComponent: ColumnHeader {
                objectName: "column_header"
                x: root.scroll_x
                width: root.details_width
                columns: root.columns
                onSort_clicked: (key, add) => MainWindow.column_header_clicked(root.index_, key, add)
                onColumn_resized: (i, w) => MainWindow.column_resized(root.index_, i, w)
                onMenu_requested: (x, y) => MainWindow.open_columns_menu(root.index_, x, y)
            }
        }
        Rectangle {
            id: file_area
            objectName: "file_area"
            width: root.width
            height: Math.max(50, root.height - y - 24)
            color: root.record && root.record.filter_active ? Theme.attention_background : "transparent"
            onHeightChanged: root.queue_report()
            clip: true

            FocusScope {
                id: file_focus
                objectName: "file_focus"
                anchors.fill: parent
                activeFocusOnTab: true
                Keys.onPressed: event => {
                    if (!root.record) {
                        event.accepted = false
                        return
                    }
                    event.accepted = MainWindow.key_pressed(root.index_, KeyText.of(event.key, event.text, event.modifiers),
                        (event.modifiers & Qt.ControlModifier) !== 0, (event.modifiers & Qt.ShiftModifier) !== 0,
                        (event.modifiers & Qt.AltModifier) !== 0)
                }
                Keys.onReleased: event => {
                    if (event.key === Qt.Key_Alt)
                        MainWindow.toggle_menubar_after_alt()
                    event.accepted = false
                }
                onActiveFocusChanged: {
                    if (activeFocus)
                        MainWindow.activate_display(root.index_)
                }

                MouseArea {
                    id: file_background
                    objectName: "file_background"
                    // The drop probe: the display's free space.
                    readonly property int probe_kind: 2
                    readonly property int probe_display: root.index_
                    readonly property int probe_index: -1
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onPressed: mouse => {
                        root.focus_list()
                        const at = mapToItem(null, mouse.x, mouse.y)
                        MainWindow.list_background_clicked(root.index_, mouse.button === Qt.RightButton,
                                                           (mouse.modifiers & Qt.ControlModifier) !== 0, at.x, at.y)
                        if (mouse.button === Qt.LeftButton) {
                            root.pointer_x = mouse.x
                            root.pointer_y = mouse.y
                            root.rubber_band_x1 = mouse.x - root.scroll_x
                            root.rubber_band_y1 = mouse.y - root.scroll_y
                            root.rubber_band_x2 = root.rubber_band_x1
                            root.rubber_band_y2 = root.rubber_band_y1
                            root.rubber_band_active = true
                        }
                    }
                    onReleased: root.rubber_band_active = false
                    onCanceled: root.rubber_band_active = false
                    // The pointer over the free space counts as seen, so that coming back onto
                    // an item where it last was still opens the item's tip.
                    onContainsMouseChanged: root.pointer_seen_at(file_background, mouseX, mouseY)
                    onPositionChanged: mouse => {
                        root.pointer_seen_at(file_background, mouse.x, mouse.y)
                        if (root.rubber_band_active && pressed) {
                            root.pointer_x = mouse.x
                            root.pointer_y = mouse.y
                            root.move_band_corner()
                            root.band_select()
                        } else if (HitProbe.active) {
                            HitProbe.hit_b = 2
                            HitProbe.hit_c = root.index_
                            HitProbe.hit_a = -1
                        }
                    }
                    onWheel: wheel => {
                        if (wheel.modifiers & Qt.ControlModifier) {
                            root.zoom(wheel.angleDelta.y > 0 ? 1 : -1)
                            return
                        }
                        // Pixels when the device gives them, else 60 px a notch.
                        const dy = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 2
                        const dx = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.angleDelta.x / 2
                        root.wheel_scroll(root.view_mode === 1 && dy === 0 ? dx : dy)
                    }
                }

                // A line of the Details view, as wide as the columns.
                component DetailsLine: Item {
                    id: line
                    // Named only while on screen, not while waiting in the pool;
                    // hidden there (the list only culls it), so that assistive
                    // technology never meets it. Set as the line goes to the
                    // pool and comes back, rather than bound, as every line has them.
                    property bool pooled: false
                    objectName: "details_line"
                    // The drop probe: any item row names itself (the app tells folder rows apart).
                    property int probe_kind: 1
                    readonly property int probe_display: root.index_
                    property alias probe_index: line.row_index
                    // The model's row and its index, as the list gives them to the line.
                    readonly property var row_model: model
                    readonly property int row_index: index
                    // The row the line shows; none on a heading's line.
                    property Item row_item: null
                    // As wide as the columns and as high as the theme's rows: set
                    // as the line is made and comes back from the pool and, by the
                    // view, as those change (follow_rows), not bound on every line.
                    function fit() {
                        width = root.details_width
                        height = root.density_row
                    }
                    // Raised by its row while that is renamed (DetailsLineRow).
                    ListView.onPooled: {
                        pooled = true
                        visible = false
                        objectName = ""
                        probe_kind = 0
                        if (row_item) {
                            row_item.drop_tip()
                            row_item.follow_view()
                        }
                    }
                    ListView.onReused: {
                        fit()
                        pooled = false
                        visible = true
                        objectName = "details_line"
                        probe_kind = 1
                        if (row_item) row_item.follow_view()
                    }
                }
                // Without group headings a line takes a row made ahead while the
                // rows were awaited, or makes its own.
                Component {
                    id: details_row_line
                    DetailsLine {
                        id: plain_line
                        Component.onCompleted: {
                            fit()
                            row_item = root.take_line_row(plain_line)
                        }
                    }
                }
                Component {
                    id: details_grouped_line
                    DetailsLine {
                        id: grouped_line
                        width: root.details_width
                        height: root.density_row
                        row_item: grouped_row.item
                        // A line whose row goes (a heading's line now) is at the view's 1 again.
                        onRow_itemChanged: if (!row_item) z = 1
                        Loader {
                            active: grouped_line.row_model.is_heading
                            // Its type loads with the first heading shown, not with the display.
                            function make() {
                                setSource("GroupHeading.qml", {
                                    width: Qt.binding(() => root.details_width),
                                    label: Qt.binding(() => grouped_line.row_model.heading),
                                    count: Qt.binding(() => grouped_line.row_model.group_count),
                                    expanded: Qt.binding(() => !grouped_line.row_model.collapsed)
                                })
                            }
                            Component.onCompleted: if (active) make()
                            onActiveChanged: if (active && source.toString() === "") make()
                            onLoaded: item.toggled.connect(() => root.group_toggled(grouped_line.row_index))
                        }
                        Loader {
                            id: grouped_row
                            active: !grouped_line.row_model.is_heading
                            sourceComponent: DetailsLineRow {
                                line: grouped_line
                                view: root
                            }
                        }
                    }
                }

                // Details: one row per line.
                ListView {
                    id: details_view
                    objectName: "details_view"
                    visible: root.view_mode === 0
                    width: root.width
                    height: file_area.height
                    contentWidth: root.details_width
                    flickableDirection: Flickable.HorizontalAndVerticalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: false
                    keyNavigationEnabled: false
                    // Pooled lines go with the view mode: a hidden view never lets its pool go by itself.
                    reuseItems: root.view_mode === 0
                    cacheBuffer: 0
                    // The focus ring is the rows' own: the view's invisible highlight,
                    // gliding after its current item, drew every frame for nothing.
                    highlightFollowsCurrentItem: false
                    model: details_rows
                    Accessible.role: Accessible.List
                    Accessible.name: {
                        const r = root.record
                        return r ? r.list_label : ""
                    }
                    // Only the list of the view shown is there for assistive technology.
                    Accessible.focused: visible && root.list_has_keyboard
                    Accessible.ignored: !visible
                }
                // Each view takes its rows through a delegate model of its own that
                // lives as long as the view, set once, and only that model's rows
                // come and go with the view mode: a view connects once more to
                // the delegate model it makes itself at every change of its model
                // and never lets go, so that every switch of the view left one
                // more connection (and each later change of its delegate was
                // applied once for each of them).
                DelegateModel {
                    id: details_rows
                    model: root.details_rows_shown
                    delegate: root.rows && root.rows.headings ? details_grouped_line : details_row_line
                }

                // Small icons, Large icons, Tiles, Thumbnails (IconGrid), and the
                // List view (ListGrid): each grid is made while the pane shows its
                // views and goes with its cells when it shows another; its type
                // loads when first shown, not with the display.
                Loader {
                    id: icon_view_place
                    active: root.view_mode >= 2
                    function make() {
                        setSource("IconGrid.qml", { pane: root, area_height: Qt.binding(() => file_area.height) })
                    }
                    Component.onCompleted: if (active) make()
                    onActiveChanged: if (active && source.toString() === "") make()
                }
                Loader {
                    id: list_view_place
                    active: root.view_mode === 1
                    function make() {
                        setSource("ListGrid.qml", { pane: root })
                    }
                    Component.onCompleted: if (active) make()
                    onActiveChanged: if (active && source.toString() === "") make()
                }

                // The overlay bars of the shown view.
                ScrollArea {
                    id: scroll_area
                    objectName: "scroll_area"
                    anchors.fill: parent
                    flickable: root.view_mode === 0 ? details_view : root.view_mode === 1 ? list_view : icon_view
                }
            }

            Loader {
                objectName: "rubber_band"
                active: root.rubber_band_active && (Math.abs(root.rubber_band_x1 - root.rubber_band_x2) >= 0.000001
                                                    || Math.abs(root.rubber_band_y1 - root.rubber_band_y2) >= 0.000001)
                sourceComponent: Rectangle {
                    objectName: "band"
                    x: Math.min(root.rubber_band_x1, root.rubber_band_x2) + root.scroll_x
                    y: Math.min(root.rubber_band_y1, root.rubber_band_y2) + root.scroll_y
                    width: Math.abs(root.rubber_band_x2 - root.rubber_band_x1)
                    height: Math.abs(root.rubber_band_y2 - root.rubber_band_y1)
                    color: Colors.with_alpha(Theme.accent, Math.floor(Theme.accent.a * 255 * 0.15) / 255)
                    border.width: 1
                    border.color: Theme.accent
                }
            }
            Loader {
                objectName: "loading_placeholder"
                active: {
                    const r = root.record
                    return r !== null && r.listing_state === 1
                }
                width: root.width
                // Its type loads when it first shows, not with the display.
                source: "LoadingPlaceholder.qml"
            }
            Loader {
                objectName: "find_in_folder"
                active: {
                    const r = root.record
                    return r !== null && r.typed_action !== ""
                }
                // Its type loads when it first shows, not with the display.
                function make() {
                    setSource("FindInFolderBar.qml", {
                        objectName: "find_in_folder_bar",
                        typed_text: Qt.binding(() => { const r = root.record; return r ? r.typed_text : "" }),
                        action_text: Qt.binding(() => { const r = root.record; return r ? r.typed_action : "" }),
                        no_match: Qt.binding(() => { const r = root.record; return r !== null && r.typed_no_match }),
                        area_width: Qt.binding(() => root.width),
                        area_height: Qt.binding(() => file_area.height)
                    })
                }
                Component.onCompleted: if (active) make()
                onActiveChanged: if (active && source.toString() === "") make()
            }
            Loader {
                id: state_panel
                objectName: "state_panel"
                active: {
                    const r = root.record
                    return r !== null && r.listing_state > 1
                }
                // Its type loads when it first shows, not with the display.
                readonly property real natural_width: item ? item.natural_width : 0
                readonly property real natural_height: item ? item.natural_height : 0
                function make() {
                    setSource("FolderMessagePanel.qml", {
                        objectName: "message_panel",
                        width: Qt.binding(() => Math.min(state_panel.natural_width, Math.max(0, root.width - 32))),
                        height: Qt.binding(() => state_panel.natural_height),
                        x: Qt.binding(() => (root.width - Math.min(state_panel.natural_width,
                                                                   Math.max(0, root.width - 32))) / 2),
                        y: Qt.binding(() => (file_area.height - state_panel.natural_height) / 2),
                        title: Qt.binding(() => { const r = root.record; return r ? r.panel_title : "" }),
                        hint: Qt.binding(() => { const r = root.record; return r ? r.panel_hint : "" }),
                        action_text: Qt.binding(() => { const r = root.record; return r ? r.panel_action : "" }),
                        error: Qt.binding(() => { const r = root.record; return r !== null && r.panel_is_failure }),
                        icon_kind: Qt.binding(() => root.record && root.record.panel_is_failure ? 20 : 18)
                    })
                }
                Component.onCompleted: if (active) make()
                onActiveChanged: if (active && source.toString() === "") make()
                onLoaded: item.action.connect(() => MainWindow.panel_action(root.index_))
            }
        }
        // Inside the frame's 1-px border, its bottom corners rounded with the frame.
        StatusStrip {
            objectName: "status_strip"
            x: 1
            width: root.width - 2
            height: 23
            bottom_radius: 7
            is_destination: {
                const r = root.record
                return r !== null && r.dimmed
            }
            items_text: {
                const r = root.record
                return r ? r.status_text : ""
            }
            free_text: {
                const r = root.record
                return r ? r.free_text : ""
            }
            used_fraction: {
                const r = root.record
                return r ? r.used_fraction : 0
            }
            hidden_count: {
                const r = root.record
                return r ? r.hidden_count : 0
            }
            hidden_names: {
                const r = root.record
                return r ? r.hidden_tip : ""
            }
            filtered: {
                const r = root.record
                return r !== null && r.filter_active
            }
            filter_error: {
                const r = root.record
                return r ? r.filter_error : ""
            }
            format_text: {
                const r = root.record
                return r ? r.format_source : ""
            }
            thumbnails_view: root.view_mode === 5
            thumb_size: root.thumb_size
            onThumb_size_changed: size => MainWindow.set_pane_thumb_size(root.index_, size)
        }
    }
}
