import QtQuick
import Orvanel.Ui

// The folder tree side pane: the "Folders" header with its four buttons, the
// rows (made only for the visible range), and the splitter in the 8 px
// beyond its right edge. A pure view: it reports clicks, keys, drags and the
// splitter, and scrolls or takes the keyboard when the counters change.
Item {
    id: root
    objectName: "folderTreePane"
    property var rows
    property int current_row: -1
    property int rename_row: -1
    property var rename_state
    property int focus_serial: 0
    property int reveal_row: -1
    property int reveal_serial: 0
    property int menu_serial: 0
    // An overlay of the window holds the keyboard: a request for it is let go.
    property bool focus_blocked: false
    property bool reveal_centered: false
    property real content_width: 0
    property int display_index: 0
    readonly property bool has_focus: scope.activeFocus
    readonly property real row_height: Theme.density === 0 ? 24 : Theme.density === 2 ? 36 : 28

    signal row_clicked(int row)
    signal row_toggled(int row)
    signal row_menu(int row, real x, real y)
    signal row_drag(int row)
    signal rename_edited(string text)
    signal rename_finished(int kind, string text)
    signal alt_released()
    signal splitter_moved(real x)
    signal splitter_released()
    signal splitter_reset()
    signal key_pressed(var event)

    // The counters act on changes only, never on the values they start with.
    property int seen_focus_serial: 0
    property int seen_reveal_serial: 0
    property int seen_menu_serial: 0
    Component.onCompleted: {
        seen_focus_serial = focus_serial
        seen_reveal_serial = reveal_serial
        seen_menu_serial = menu_serial
    }
    // Shift+F10 or the Menu key: the menu of the focused row, below it.
    onMenu_serialChanged: {
        if (menu_serial === seen_menu_serial)
            return
        seen_menu_serial = menu_serial
        const row = Math.max(0, current_row)
        if (row >= list.count)
            return
        list.positionViewAtIndex(row, ListView.Contain)
        list.forceLayout()
        const item = list.itemAtIndex(row)
        const at = item ? item.mapToItem(null, Math.min(item.width / 2, 56 + item.level * 16), item.height)
                        : list.mapToItem(null, 16, 16)
        MenuByKey.run(() => root.row_menu(row, at.x, at.y))
    }
    onFocus_serialChanged: {
        if (focus_serial === seen_focus_serial)
            return
        seen_focus_serial = focus_serial
        if (!focus_blocked)
            scope.forceActiveFocus()
    }
    onReveal_serialChanged: {
        if (reveal_serial === seen_reveal_serial)
            return
        seen_reveal_serial = reveal_serial
        reveal()
    }

    FolderTreeRowParts {
        id: row_parts
        display_index: root.display_index
        // The tree's state its rows are marked by, held here once for them
        // all (a row being let go, at -1, is never marked).
        current_row: root.current_row
        rename_row: root.rename_row
        tree_focused: root.has_focus
        drop_row: root.drop_row
        // The rows whose roles the rows show.
        rows: root.rows || null
        // The rows' size, given to each as it comes and as it changes.
        row_width: list.contentWidth
        row_height: Theme.row_height
        // What a row's face tells of the pointer (TreeRowFace.Pointer).
        onPointer: (row, kind, x, y) => {
            switch (kind) {
            case TreeRowFace.Click:
                scope.forceActiveFocus()
                root.row_clicked(row)
                break
            case TreeRowFace.Toggle:
                scope.forceActiveFocus()
                root.row_toggled(row)
                break
            case TreeRowFace.Menu:
                root.row_menu(row, x, y)
                break
            case TreeRowFace.Drag:
                root.row_drag(row)
                break
            case TreeRowFace.Move:
                if (!HitProbe.active)
                    return
                HitProbe.hit_b = 4
                HitProbe.hit_c = root.display_index
                HitProbe.hit_a = row
                break
            }
        }
    }
    // The row a drag is over in this tree (-1 while no drag is over it),
    // read once for all rows.
    readonly property int drop_row: HitProbe.active && HitProbe.hit_b === 4 && HitProbe.hit_c === display_index
                                    ? HitProbe.hit_a : -1

    // The row being renamed and the row with the focus frame (kept by the
    // rows' parts): the tree's one name box and one frame are laid in them
    // (made while shown), in place of a part in every row.
    readonly property Item focus_host: row_parts.focus_host
    Loader {
        objectName: "rename_box"
        // Made anew in each row renamed, in its place from the first: a box
        // moved with the keyboard in it would lose the keyboard, which ends
        // the renaming.
        property Item host: row_parts.rename_host
        active: false
        onHostChanged: {
            active = false
            parent = host ? host : root
            active = host !== null
        }
        // At the name's place, as wide as its room (at least 96 px), in the
        // row's face (4 px in on either side).
        x: host ? 4 + host.level * 16 + 52 : 0
        y: host ? (host.height - 24) / 2 : 0
        width: host ? Math.max(96, Math.max(0, host.width - 8) - host.level * 16 - 56) : 0
        height: 24
        // The editor's type loads at the first renaming, not with the tree.
        onActiveChanged: {
            if (active && source.toString() === "")
                setSource("InlineRenameEditor.qml", { request: Qt.binding(() => root.rename_state) })
        }
        onLoaded: {
            item.rename_edited.connect(text => root.rename_edited(text))
            item.rename_finished.connect((kind, text) => {
                if (kind !== 2)
                    scope.forceActiveFocus()
                root.rename_finished(kind, text)
            })
        }
    }
    Loader {
        objectName: "focus_frame"
        active: root.focus_host !== null
        parent: root.focus_host ? root.focus_host : root
        // Above the row's other parts, the name box among them; over the
        // row's face (4 px in on either side).
        z: 1
        x: root.focus_host ? 4 : 0
        width: root.focus_host ? Math.max(0, root.focus_host.width - 8) : 0
        height: root.focus_host ? root.focus_host.height : 0
        sourceComponent: Item { FocusRing {} }
    }

    // Fewer rows come as a new set of rows, which takes the list to its top:
    // it keeps its place instead (the list's own handling of the new set
    // comes first and ends with the count's change).
    property real kept_offset: -1
    Connections {
        // None while the pane has no rows yet.
        target: root.rows || null
        ignoreUnknownSignals: true
        function onModelAboutToBeReset() {
            root.kept_offset = list.contentY - list.originY
        }
    }

    function reveal() {
        const r = reveal_row
        if (r < 0)
            return
        // The rows taken in since the last frame are laid out first: the
        // content height is otherwise still the one before them, and a row
        // among them was centred against a shorter list (or not scrolled to).
        list.forceLayout()
        const h = row_height
        // Rows inserted or removed above the view move the content's start
        // (originY), not the rows in view.
        const y = list.originY - list.contentY
        const v = scroll.height
        const c = list.contentHeight
        if (y + r * h >= 0 && y + (r + 1) * h <= v)
            return
        let offset
        if (reveal_centered)
            offset = Math.max(v - c, Math.min(0, (v - h) / 2 - r * h))
        else if (y + r * h < 0)
            offset = -r * h
        else
            offset = v - (r + 1) * h
        list.contentY = list.originY - Math.min(0, offset)
    }

    Item {
        id: header
        objectName: "FolderTreeHeader"
        width: root.width
        height: 36
        Row {
            x: 8
            height: 36
            spacing: 2
            Text {
                width: Math.max(0, root.width - 8 - 4 * (24 + 2))
                height: 36
                text: qsTr("Folders")
                font.pixelSize: 12 * Theme.scale
                font.weight: 600
                color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                objectName: "treeShowCurrent"
                show_icon: true
                icon: 14
                compact: true
                style: ButtonStyle.Subtle
                height: 36
                tooltip: qsTr("Show the current folder in the tree")
                onClicked: MainState.tree_sync(root.display_index)
            }
            Button {
                objectName: "treeCollapseAll"
                show_icon: true
                icon: 7
                compact: true
                style: ButtonStyle.Subtle
                height: 36
                tooltip: qsTr("Collapse every branch")
                onClicked: MainState.tree_collapse_all(root.display_index)
            }
            Button {
                id: options_button
                objectName: "treeOptions"
                show_icon: true
                icon: 17
                compact: true
                style: ButtonStyle.Subtle
                height: 36
                tooltip: qsTr("What the tree shows")
                onClicked: {
                    const p = options_button.mapToItem(null, 0, options_button.height)
                    MainState.tree_options_menu(p.x, p.y)
                }
            }
            Button {
                objectName: "treeHide"
                show_icon: true
                icon: 11
                compact: true
                style: ButtonStyle.Subtle
                height: 36
                tooltip: qsTr("Hide the tree (F8)")
                onClicked: MainState.tree_toggle()
            }
        }
    }

    FocusScope {
        id: scope
        objectName: "folderTreeScope"

        y: 36
        width: root.width
        height: Math.max(0, root.height - 36)
        // The window's key handling decides whether the key is taken.
        Keys.onPressed: event => root.key_pressed(event)
        Keys.onReleased: event => {
            if (event.key === Qt.Key_Alt)
                root.alt_released()
            event.accepted = false
        }

        ScrollArea {
            id: scroll
            anchors.fill: parent
            flickable: list
            ListView {
                id: list
                objectName: "folderTreeList"
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: Math.max(width, root.content_width * Theme.scale)
                flickableDirection: Flickable.AutoFlickIfNeeded
                model: root.rows
                reuseItems: true
                onCountChanged: {
                    if (root.kept_offset < 0)
                        return
                    const kept = root.kept_offset
                    root.kept_offset = -1
                    contentY = originY + Math.max(0, Math.min(kept, contentHeight - height))
                }
                // The rows mark the current one themselves: the view's own (invisible)
                // highlight, gliding after its current item whenever that row moved or
                // grew, drew the window again at every frame while nothing on it changed.
                highlightFollowsCurrentItem: false
                // Only the rows in view are made: rows made ahead for the
                // space beyond it came one by one after the first frame, and
                // the window was drawn again for each of them.
                cacheBuffer: 0
                Accessible.role: Accessible.Tree
                Accessible.name: qsTr("Folders")
                // The keyboard is on the scope around the list.
                Accessible.focused: root.has_focus
                delegate: FolderTreeRow {
                    id: tree_row
                    // The row's place, set by the list as it makes or reuses the row.
                    required index
                    // The row's values, from the rows' roles of the same
                    // names, are set by its parts' maker as the list makes or
                    // reuses the row and as they change, with no binding each.
                    parts: row_parts
                    // A row kept for reuse is culled, not hidden, by the list:
                    // hidden here, so that assistive technology never meets it.
                    ListView.onPooled: visible = false
                    ListView.onReused: visible = true
                    // The drop probe: a tree row and (TreeRowItem's
                    // probe_display) the display its tree belongs to.
                    readonly property int probe_kind: 4
                    readonly property alias probe_index: tree_row.index
                }
            }
        }
    }

    // The splitter: 8 px beyond the right edge, a 2 px line at 3 px.
    MouseArea {
        id: splitter
        objectName: "treeSplitter"
        x: root.width
        width: 8
        height: root.height
        hoverEnabled: true
        cursorShape: Qt.SplitHCursor
        acceptedButtons: Qt.LeftButton
        Accessible.role: Accessible.Slider
        Accessible.name: qsTr("Splitter beside the folder tree")
        Accessible.description: value + " px"
        // The accessible value: the pane's width in whole pixels.
        readonly property int value: Math.round(root.width)
        readonly property int minimumValue: 140
        readonly property int maximumValue: 4000
        readonly property int stepSize: 1
        // The first move doesn't jump by where the band was pressed.
        property real press_x: 0
        onPressed: mouse => press_x = mouse.x
        onPositionChanged: mouse => {
            if (pressed)
                root.splitter_moved(splitter.mapToItem(root, mouse.x, 0).x - press_x)
        }
        onReleased: root.splitter_released()
        onDoubleClicked: root.splitter_reset()
        Rectangle {
            x: 3
            width: 2
            height: parent.height
            radius: 1
            color: splitter.pressed ? Theme.accent
                 : splitter.containsMouse ? (Theme.dark ? "#9a9a9a" : "#868686") : "transparent"
        }
    }
}
