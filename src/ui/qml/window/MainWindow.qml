import QtQuick
import Orvanel.Ui

// The frame of every main window, hosted by the program's top-level window.
// Top to bottom: the menu bar, the rows above the body (administrator banner,
// toolbars, favourites and search), the body (folder tree, displays with
// their splitter, preview pane), the bands below it (tool panel, FTP log,
// Customize); over all of that, in this order, the jobs strip along the
// body's bottom, the notice, the quick peek, the drag label, the dialogs,
// the item tip, the popup menu and the tooltip. A part exists only while its
// flag holds and takes no room otherwise. What comes and goes by itself (a
// notice, a tip, the jobs strip and the progress card) lies over the body
// and never moves what is under the pointer; the administrator banner is
// there from a window's first frame to its end. The parts that later areas fill are the empty slots below:
// each gets its component there. A part that a start seldom shows names its
// file rather than its type, so that its type is loaded when first shown
// and not with the window.
FocusScope {
    id: root
    objectName: "mainWindow"
    implicitWidth: 1360
    implicitHeight: 840
    focus: true

    // Set by the application before it opens a text prompt whose yes is dangerous.
    property bool prompt_keys_decline: false

    // The main column.
    readonly property real menu_bar_height: 28
    readonly property real banner_height: adminBanner.item ? 36 : 0
    readonly property real toolbars_height: toolbarRows.count * 44
    readonly property real favorites_height: favoritesRow.item ? 36 : 0
    readonly property real tool_panel_height: !ToolsState.panel_open ? 0
                                              : ToolsState.panel_kind === 0 ? 300 : ToolsState.panel_kind === 1 ? 360 : 200
    readonly property real ftp_log_height: ftpLog.item ? 180 : 0
    // The Customize band gives up height, down to its least, where with the
    // other bands it would squeeze the body below its least.
    readonly property real customize_height: !customizePanel.item ? 0
        : Math.max(customize_least, Math.min(330, height - body_y - tool_panel_height - ftp_log_height - body_least))
    readonly property real customize_least: 160
    readonly property real body_least: 300
    readonly property real jobs_strip_height: MainWindow.jobs_bar_shown ? 48 : 0
    readonly property real toolbars_y: menu_bar_height + banner_height
    readonly property real body_y: toolbars_y + toolbars_height + favorites_height
    readonly property real body_height: Math.max(0, height - body_y - tool_panel_height - ftp_log_height
                                                 - customize_height)
    readonly property real bands_y: body_y + body_height

    // The body row: 8 px at the sides and between cells, 8 px free below.
    readonly property bool shared_tree: MainWindow.tree_shown && !MainWindow.tree_per_display
    readonly property real beside_width: previewBeside.item ? previewBeside.item.implicitWidth : 0
    readonly property real centre_x: 8 + (shared_tree ? MainWindow.tree_width + 8 : 0)
    readonly property real centre_width: Math.max(0, width - centre_x - 8 - (beside_width > 0 ? beside_width + 8 : 0))
    readonly property real centre_height: Math.max(0, body_height - 8)
    readonly property real below_height: previewBelow.item ? previewBelow.item.implicitHeight : 0
    readonly property real displays_height: Math.max(0, centre_height - below_height)

    // The seldom shown parts get their places as they show: while none shows,
    // the window keeps no bindings for where they would be.
    function place(loader) {
        if (!loader.active)
            return
        if (loader === adminBanner) {
            loader.y = Qt.binding(() => root.menu_bar_height)
            loader.width = Qt.binding(() => root.width)
            loader.height = Qt.binding(() => root.banner_height)
        } else if (loader === previewBelow) {
            loader.y = Qt.binding(() => root.displays_height)
            loader.width = Qt.binding(() => root.centre_width)
            loader.height = Qt.binding(() => root.below_height)
        } else if (loader === previewBeside) {
            loader.x = Qt.binding(() => root.width - 8 - root.beside_width)
            loader.width = Qt.binding(() => root.beside_width)
            loader.height = Qt.binding(() => root.centre_height)
        } else if (loader === toolPanel) {
            loader.y = Qt.binding(() => root.bands_y)
            loader.width = Qt.binding(() => root.width)
            loader.height = Qt.binding(() => root.tool_panel_height)
        } else if (loader === ftpLog) {
            loader.y = Qt.binding(() => root.bands_y + root.tool_panel_height)
            loader.width = Qt.binding(() => root.width)
            loader.height = Qt.binding(() => root.ftp_log_height)
        } else if (loader === customizePanel) {
            loader.y = Qt.binding(() => root.bands_y + root.tool_panel_height + root.ftp_log_height)
            loader.width = Qt.binding(() => root.width)
            loader.height = Qt.binding(() => root.customize_height)
        } else if (loader === jobsStrip) {
            loader.y = Qt.binding(() => root.bands_y - root.jobs_strip_height)
            loader.width = Qt.binding(() => root.width)
            loader.height = Qt.binding(() => root.jobs_strip_height)
        } else if (loader === noticeRow) {
            loader.width = Qt.binding(() => root.width)
            loader.height = Qt.binding(() => root.bands_y)
        } else {
            // The layers over the whole window.
            loader.width = Qt.binding(() => root.width)
            loader.height = Qt.binding(() => root.height)
        }
    }
    // Those shown from the start.
    Component.onCompleted: [adminBanner, previewBelow, previewBeside, toolPanel, ftpLog, customizePanel, jobsStrip,
                            noticeRow, infoTip, tooltip].forEach(place)

    // Gives the keyboard to the top-most overlay that takes it, else to the
    // active display.
    function focus_top() {
        if (popupMenu.item && MainWindow.popup_is_menu) {
            popupMenu.item.take_focus()
            return
        }
        const opener = root.menu_opener
        root.menu_opener = null
        const hosts = hostedDialogs.stacked()
        for (let i = 0; i < hosts.length; ++i) {
            const host = hosts[i]
            if (host.takes_focus && host.item) {
                // After its menu, the field the menu opened from.
                if (opener && opener.visible && opener.enabled && inside(opener, host.item))
                    opener.forceActiveFocus(root.menu_opener_reason)
                else if (typeof host.item.take_focus === "function")
                    host.item.take_focus()
                else
                    host.item.forceActiveFocus()
                return
            }
        }
        // Or to the tool band's field the menu opened from.
        if (opener && opener.visible && opener.enabled && inside(opener, toolPanel)) {
            opener.forceActiveFocus(root.menu_opener_reason)
            return
        }
        let pane = null
        for (let i = 0; i < displayArea.count; ++i) {
            const item = displayArea.pane(i)
            if (item && (pane === null || (item.record && item.record.active)))
                pane = item
        }
        // The display's file list itself, so that its keys work at once.
        if (pane)
            pane.focus_list()
    }
    Connections {
        target: UiRevision
        function onRevisionChanged() { root.focus_top() }
    }
    // While an overlay that takes the keyboard is open, the lists and trees
    // behind it don't take it when asked to.
    readonly property bool overlay_shown: top_overlay() !== null
    // The top-most overlay that takes the keyboard, when one is open.
    function top_overlay() {
        const hosts = hostedDialogs.stacked()
        for (let i = 0; i < hosts.length; ++i) {
            const host = hosts[i]
            if (host.takes_focus && host.item)
                return host.item
        }
        return null
    }
    function inside(item, area) {
        for (let i = item; i; i = i.parent)
            if (i === area)
                return true
        return false
    }
    // While an overlay that takes the keyboard is open, nothing behind it
    // keeps it: a list or the tree that asks for it (a job's refresh, a
    // display made active) gives it back to the overlay, at the control that
    // had it there.
    function keep_focus_above() {
        const item = root.Window.activeFocusItem
        const top = top_overlay()
        if (!item || !top || inside(item, hostedDialogs) || (popupMenu.item && inside(item, popupMenu.item)))
            return
        if (typeof top.hold_focus === "function")
            top.hold_focus()
        else
            top.forceActiveFocus()
    }
    // What had the keyboard last outside the popup menu; a dialog's or the
    // tool band's control that opened the menu on screen, and how it had got
    // the keyboard.
    property Item last_focus: null
    property Item menu_opener: null
    property int menu_opener_reason: Qt.OtherFocusReason
    Connections {
        target: root.Window
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            if (item && root.inside(item, popupMenu)) {
                const from = root.last_focus
                if (from && (root.inside(from, hostedDialogs) || root.inside(from, toolPanel))) {
                    root.menu_opener = from
                    root.menu_opener_reason = from.focusReason !== undefined ? from.focusReason : Qt.OtherFocusReason
                }
            } else if (item) {
                root.last_focus = item
            }
            Qt.callLater(root.keep_focus_above)
        }
    }

    // Alt pressed and released with no other key in between.
    property bool alt_alone: false
    Keys.onPressed: event => {
        root.alt_alone = event.key === Qt.Key_Alt
        // Keys no list or field took: the menu bar's and the window's own. Those a
        // band with the keyboard left go as a band's (-2): the file list's keys end there.
        const held = root.Window.activeFocusItem
        const band = held && (root.inside(held, toolPanel) || root.inside(held, ftpLog)
                              || root.inside(held, customizePanel))
        event.accepted = MainWindow.key_pressed(band ? -2 : -1, KeyText.of(event.key, event.text, event.modifiers),
            (event.modifiers & Qt.ControlModifier) !== 0, (event.modifiers & Qt.ShiftModifier) !== 0,
            (event.modifiers & Qt.AltModifier) !== 0)
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Alt && root.alt_alone)
            MainWindow.toggle_menubar_after_alt()
        root.alt_alone = false
        event.accepted = false
    }

    Rectangle {
        anchors.fill: parent
        color: MainWindow.mica ? "transparent" : Theme.background
    }
    // Presses that nothing else takes end in-place renaming.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: MainWindow.commit_renames_b()
    }

    // The menu bar: always shown, 28 px.
    Item {
        id: menuBar
        objectName: "menuBar"
        width: root.width
        height: root.menu_bar_height
        readonly property string label: qsTr("Menu bar")
        Accessible.role: Accessible.MenuBar
        Accessible.name: label

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: mouse => {
                if (mouse.button === Qt.RightButton) {
                    const at = mapToItem(null, mouse.x, mouse.y)
                    MainWindow.show_toolbar_item_menu(-1, -1, at.x, at.y)
                } else if (MainWindow.popup_menu_open) {
                    MainWindow.close_popup_menu(true)
                }
            }
        }
        Row {
            x: 8
            y: 2
            spacing: 2
            Repeater {
                id: menuTitles
                model: MainWindow.menu_titles
                // Named once as it is added (the titles stay in their places).
                onItemAdded: (index, item) => {
                    item.objectName = "menuTitle" + index
                    item.place_underline()
                }
                delegate: MenuBarTitle {
                    measure: titleMeasure
                    index: model.index
                    title: model.text
                }
            }
        }
        // Measures the titles' parts for their underlines, one after another.
        Text {
            id: titleMeasure
            visible: false
            textFormat: Text.PlainText
        }
        // The keyboard's request to open a title's menu; the titles' parts
        // before their access letters and the letters, given anew.
        Connections {
            target: MainWindow
            function onMenu_open_request_serialChanged() {
                const title = menuTitles.itemAt(MainWindow.menu_open_request)
                if (title)
                    title.open_menu()
            }
            function onMenu_title_prefixesChanged() { menuBar.place_underlines() }
            function onMenu_access_lettersChanged() { menuBar.place_underlines() }
        }
        function place_underlines() {
            for (let i = 0; i < menuTitles.count; ++i) {
                const title = menuTitles.itemAt(i)
                if (title)
                    title.place_underline()
            }
        }
    }

    // The rows above the body. The administrator banner and the favourites
    // row come with their areas; until then they take no room.
    Loader {
        id: adminBanner
        objectName: "adminBanner"
        active: MainWindow.admin_banner_shown
        onActiveChanged: root.place(adminBanner)
        source: "AdminBanner.qml"
    }
    Repeater {
        id: toolbarRows
        model: MainWindow.command_rows
        delegate: ToolbarRow {
            y: root.toolbars_y + index * 44
            width: root.width
            toolbar_index: index
            name: model.name
            items: model.items
        }
    }
    // The toolbars are one region of the window's Tab cycle, after the tool band.
    TabRegion {
        region: 0
        areas: {
            const rows = []
            for (let i = 0; i < toolbarRows.count; ++i)
                rows.push(toolbarRows.itemAt(i))
            return rows
        }
    }
    Loader {
        id: favoritesRow
        objectName: "favoritesRow"
        active: MainWindow.favorites_bar_shown || MainWindow.search_box_shown
        y: root.toolbars_y + root.toolbars_height
        width: root.width
        height: root.favorites_height
        sourceComponent: FavoritesBar {}
    }
    // The body.
    Item {
        id: body
        objectName: "body"
        y: root.body_y
        width: root.width
        height: root.body_height

        // The shared folder tree.
        Loader {
            id: treeColumn
            objectName: "treeColumn"
            active: root.shared_tree
            x: 8
            width: MainWindow.tree_width
            height: root.centre_height
            sourceComponent: TreeHost {
                display_index: 0
                focus_blocked: root.overlay_shown
                window_width: root.width
            }
        }
        Item {
            id: centre
            objectName: "centreColumn"
            x: root.centre_x
            width: root.centre_width
            height: root.centre_height

            DisplayArea {
                id: displayArea
                focus_blocked: root.overlay_shown
                width: root.centre_width
                height: root.displays_height
            }
            // The preview pane docked below comes with the preview.
            Loader {
                id: previewBelow
                objectName: "previewBelow"
                active: PreviewState.shown && PreviewState.docked_bottom
                onActiveChanged: root.place(previewBelow)
                source: "PreviewHostBelow.qml"
            }
        }
        // Alt+P shows or hides the preview pane wherever the focus is. It goes
        // the way of the window's keys, so the Alt in it doesn't count as
        // pressed alone (which would give the menu bar the keyboard).
        Shortcut {
            sequence: "Alt+P"
            context: Qt.WindowShortcut
            onActivated: {
                if (!MainWindow.key_pressed(-1, "p", false, false, true))
                    PreviewState.toggle_pane()
            }
        }
        // Alt+F4 closes the window wherever the focus is (a desktop that
        // doesn't close the window by itself hands the key on), through the
        // window's keys like Alt+P.
        Shortcut {
            sequence: "Alt+F4"
            context: Qt.WindowShortcut
            onActivated: MainWindow.key_pressed(-1, "\uF707", false, false, true)
        }
        // The preview pane docked beside comes with the preview.
        Loader {
            id: previewBeside
            objectName: "previewBeside"
            active: PreviewState.shown && !PreviewState.docked_bottom
            onActiveChanged: root.place(previewBeside)
            source: "PreviewHostBeside.qml"
        }
    }

    // The bands below the body, each filled by its own area.
    Loader {
        id: toolPanel
        objectName: "toolPanel"
        active: ToolsState.panel_open
        onActiveChanged: root.place(toolPanel)
        source: "ToolPanelColumn.qml"
    }
    Loader {
        id: ftpLog
        objectName: "ftpLog"
        active: FtpLogState.shown
        onActiveChanged: root.place(ftpLog)
        source: "FtpLogHost.qml"
    }
    Loader {
        id: customizePanel
        objectName: "customizePanel"
        active: CustomizeState.open
        source: "CustomizeDialog.qml"
        // The band takes the keyboard as it opens; what had it outside the
        // dialogs gets it back at the close.
        property Item return_focus: null
        onLoaded: {
            const at = root.Window.activeFocusItem
            return_focus = at && !root.inside(at, hostedDialogs) && !root.inside(at, popupMenu) ? at : null
            item.take_focus()
        }
        onActiveChanged: {
            root.place(customizePanel)
            if (active)
                return
            const back = return_focus
            return_focus = null
            // Only when the band had it: nothing else has taken it since.
            const now = root.Window.activeFocusItem
            if (now && now !== root && root.inside(now, root) && !root.inside(now, customizePanel))
                return
            if (back && back.visible && back.enabled)
                back.forceActiveFocus()
            else
                root.focus_top()
        }
    }
    // The jobs strip lies along the body's bottom, over the displays' status
    // strips, and the notice floats above it near the body's bottom: the
    // body keeps its size while they come and go, and the bands below keep
    // their place.
    Loader {
        id: jobsStrip
        objectName: "jobsStrip"
        active: MainWindow.jobs_bar_shown
        onActiveChanged: root.place(jobsStrip)
        source: "JobsStrip.qml"
    }
    Loader {
        id: noticeRow
        objectName: "noticeRow"
        active: MainWindow.notice_open
        onActiveChanged: root.place(noticeRow)
        source: "NoticeRow.qml"
    }

    // The overlays, each over the whole window; a later one lies above.
    // Each dialog or card has its host only while it is open: a host made
    // anew at every opening, laid among the others by the dialog's place in
    // the order below (the order of what is drawn, pressed and read out); the
    // dialogs opened often keep theirs.
    Item {
        id: hostedDialogs
        objectName: "hostedDialogs"
        anchors.fill: parent

        // The dialogs and cards, bottom to top as they lie: each one's host
        // name, its file (with the bindings it is made with) or component, whether it is open, whether the window
        // gives it the keyboard, and whether it ends above the bands below
        // the body. A kept one (opened often) has a host made once that keeps
        // its dialog between openings from the first, shown only while open
        // where `shown_when_open` says so.
        readonly property var dialogs: [
            {name: "quickPeekHost", source: "QuickPeek.qml", open: PreviewState.peek_shown, takes_focus: false},
            {name: "dragLabelHost", source: "CustomizeDragLabel.qml", open: CustomizeState.dragging,
             takes_focus: false},
            {name: "addFavoriteHost", source: "AddFavoriteDialog.qml", open: MainWindow.add_favorite_open},
            {name: "folderFormatHost", source: "FolderFormatDialog.qml", open: MainWindow.view_menu_open, kept: true},
            // The progress card floats near the body's bottom-right corner.
            {name: "jobCardHost", source: "JobsBar.qml", open: MainWindow.job_focus_shown, takes_focus: false,
             above_bands: true},
            {name: "conflictHost", source: "ConflictDialog.qml", open: MainWindow.conflict_open},
            {name: "confirmHost", source: "PromptDialog.qml", open: MainWindow.confirm_open},
            {name: "failureHost", source: "FailureDialog.qml", open: MainWindow.failure_open},
            {name: "newFolderHost", source: "NewFolderDialog.qml", open: NewFolderState.open},
            {name: "attributesHost", source: "AttributesDialog.qml", open: AttributesState.open},
            {name: "renameHost", source: "RenameDialog.qml", open: RenameState.open},
            {name: "archiveHost", source: "ArchiveDialog.qml", open: ArchiveState.open},
            {name: "filterEditorHost", source: "FilterEditorDialog.qml", open: FilterState.open},
            {name: "preferencesHost", source: "PreferencesDialog.qml", open: PrefsState.shown_flag, kept: true},
            {name: "ftpSitesHost", source: "SitesDialog.qml", open: FtpSitesState.open},
            {name: "tabSwitcherHost", source: "TabSwitcher.qml", open: MainState.switcher_open, kept: true},
            {name: "promptHost", source: "TextPrompt.qml", open: MainState.prompt_open,
             bindings: () => ({keys_decline: Qt.binding(() => root.prompt_keys_decline)})},
            {name: "paletteHost", source: "CommandPalette.qml", open: PaletteState.open},
            {name: "startHost", source: "StartPage.qml", open: StartState.open},
            {name: "aboutHost", source: "AboutBox.qml", open: AboutState.open},
            {name: "updateHost", source: "UpdatePanel.qml", open: UpdateState.open},
            // Kept outside the window between openings (neither drawn nor on
            // the accessibility bus), so that opening again only puts it back.
            {name: "metadataHost", source: "MetadataViewer.qml", open: MetadataState.open, kept: true,
             shown_when_open: true},
            {name: "aliasesHost", source: "AliasesPanel.qml", open: MainState.aliases_open},
            {name: "copyOptionsHost", source: "CopyOptionsDialog.qml", open: CopyOptionsState.open},
            {name: "undoLogHost", source: "UndoLogDialog.qml", open: LogState.open},
            {name: "convertHost", source: "ConvertPicturesDialog.qml", open: ConvertState.open},
            {name: "propertiesHost", source: "PropertiesCard.qml", open: MainWindow.properties_open},
            {name: "appChooserHost", source: "AppChooser.qml", open: MainWindow.apps_open}
        ]
        // The hosts made, by their place in the order: the open ones' and the
        // kept ones'.
        property var hosts: ({})
        // Whether the layer is complete (place() waits for it).
        property bool completed: false
        // A kept dialog's host, made at its first opening and kept from then
        // on; the others' are made at each opening. Each is laid among the
        // others by its place in the order (`order`).
        function make_kept(i) {
            const dialog = dialogs[i]
            const kept = maker("KeptDialogHost.qml").createObject(hostedDialogs, {
                objectName: dialog.name, source: dialog.source, order: i,
                open: Qt.binding(() => hostedDialogs.dialogs[i].open)
            })
            lay(kept, i)
            if (dialog.shown_when_open)
                kept.visible = Qt.binding(() => kept.open)
            hosts[i] = kept
        }
        // Lays a new host below the hosts of the dialogs after it and below
        // what the program lays over them (an item with no place in the order).
        function lay(made, order) {
            const all = children
            for (let i = 0; i < all.length; ++i) {
                const child = all[i]
                if (child !== made && !(child.order <= order)) {
                    ChildOrder.put_before(made, child)
                    return
                }
            }
        }
        function place() {
            if (!completed)
                return
            for (let i = 0; i < dialogs.length; ++i) {
                const dialog = dialogs[i]
                const host = hosts[i]
                if (dialog.kept) {
                    if (dialog.open && !host)
                        make_kept(i)
                    continue
                }
                if (dialog.open && !host) {
                    const made = maker("DialogHost.qml").createObject(hostedDialogs, {
                        objectName: dialog.name, takes_focus: dialog.takes_focus !== false, order: i
                    })
                    lay(made, i)
                    // Over the whole window, as the layer is.
                    made.width = Qt.binding(() => hostedDialogs.width)
                    made.height = dialog.above_bands ? Qt.binding(() => root.bands_y)
                                                     : Qt.binding(() => hostedDialogs.height)
                    if (dialog.component)
                        made.sourceComponent = dialog.component
                    else if (dialog.bindings)
                        made.setSource(dialog.source, dialog.bindings())
                    else
                        made.source = dialog.source
                    hosts[i] = made
                    made.open = true
                } else if (!dialog.open && host) {
                    delete hosts[i]
                    // Out of the window at once, its dialog gone with it.
                    host.open = false
                    host.parent = null
                    host.destroy()
                }
            }
        }
        onDialogsChanged: place()
        Component.onCompleted: {
            completed = true
            place()
        }

        // The hosts from the top-most down, as they lie: the kept ones, those
        // made at an opening, and what the program lays over them.
        function stacked() {
            const hosts = []
            for (let i = children.length - 1; i >= 0; --i) {
                const child = children[i]
                const host = child.takes_focus !== undefined ? child : child.children[0]
                if (host)
                    hosts.push(host)
            }
            return hosts
        }

        // The hosts come from their own small files, each loaded when a host
        // of its kind is first made: a component keeps room for every object
        // and binding of its file (for one written here, the whole window's)
        // from each making until the next.
        property var makers: ({})
        function maker(file) {
            if (!makers[file])
                makers[file] = Qt.createComponent(file)
            return makers[file]
        }
    }
    Loader {
        id: infoTip
        objectName: "infoTipHost"
        active: InfoTipState.shown
        onActiveChanged: root.place(infoTip)
        source: "InfoTipLayer.qml"
    }
    Loader {
        id: popupMenu
        objectName: "popupHost"
        active: MainWindow.popup_menu_open
        anchors.fill: parent
        source: "PopupMenu.qml"
    }
    Loader {
        id: tooltip
        objectName: "tooltipHost"
        active: TooltipState.visible
        onActiveChanged: root.place(tooltip)
        source: "TooltipLayer.qml"
    }
}
