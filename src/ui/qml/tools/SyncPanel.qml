import QtQuick
import Orvanel.Ui

// The Synchronize tool: the two folders, how to compare, names to skip, the
// filter and presets, the comparison's rows in a rounded frame, and the status line with
// "Hide matching items", Compare and Synchronize. Everything lives in
// ToolsState; every action raises one of its callbacks.
Item {
    id: root
    objectName: "syncPanel"
    readonly property real min_width: Math.max(row1.implicitWidth, row2.implicitWidth, row3.implicitWidth, row5.implicitWidth)
    // The titles' column: 40 px, or as wide as its widest title.
    readonly property real title_width: Math.max(40, Math.ceil(Math.max(leftTitle.implicitWidth,
                                                                     skipTitle.implicitWidth)))

    readonly property bool both_ways: ToolsState.sync_two_way
    readonly property int row_count: ToolsState.sync_rows ? ToolsState.sync_rows.count : 0

    function menu_point(item, least) {
        const at = item.mapToItem(null, 0, 0)
        return Qt.point(at.x, at.y + Math.max(item.height, least))
    }

    // The keyboard to the left folder as the panel opens.
    function take_focus() { leftField.focus_and_select_all() }

    component Field: TextField {
        onAccepted: ToolsState.sync_compare()
        onEscape_pressed: ToolsState.close()
    }
    // A check box of an option: writes its member, then says the options changed.
    component Option: CheckBox {
        property bool value: false
        signal written(bool on)
        CellRow.min_height: 24
        state: value ? CheckState.Checked : CheckState.Unchecked
        onToggled: s => {
            written(s === CheckState.Checked)
            ToolsState.sync_options_changed()
        }
    }

    // The two folders.
    CellRow {
        id: row1
        width: root.width
        PanelTitle {
            id: leftTitle
            text: qsTr("Left")
            CellRow.fixed_width: root.title_width
        }
        Field {
            id: leftField
            objectName: "syncLeft"
            accessible_label: qsTr("Left folder")
            placeholder: qsTr("Folder")
            text: ToolsState.sync_left
            onEdited: t => {
                ToolsState.sync_left = t
                ToolsState.sync_options_changed()
            }
            CellRow.min_width: 120
            CellRow.stretch: 1
        }
        Button {
            objectName: "syncSwap"
            text: qsTr("Swap")
            tooltip: qsTr("Swap the two folders")
            compact: true
            show_icon: true
            icon: 2
            CellRow.min_height: 24
            onClicked: ToolsState.sync_options_changed_swap()
        }
        PanelTitle {
            text: qsTr("Right")
        }
        Field {
            objectName: "syncRight"
            accessible_label: qsTr("Right folder")
            placeholder: qsTr("Folder")
            text: ToolsState.sync_right
            onEdited: t => {
                ToolsState.sync_right = t
                ToolsState.sync_options_changed()
            }
            CellRow.min_width: 120
            CellRow.stretch: 1
        }
        Button {
            objectName: "syncUseDisplays"
            text: qsTr("Use the two displays")
            tooltip: qsTr("Left and right from the folders on screen")
            onClicked: ToolsState.sync_fill_folders()
        }
    }

    // How to compare.
    CellRow {
        id: row2
        y: row1.height + 8
        width: root.width
        Item {
            CellRow.fixed_width: root.title_width
        }
        FormField {
            objectName: "syncDirection"
            label: qsTr("Direction")
            value: ToolsState.sync_direction_text
            CellRow.fixed_width: Math.max(210, implicitWidth)
            CellRow.min_height: 32
            onClicked: {
                const p = root.menu_point(this, 32)
                ToolsState.sync_filter_menu(0, p.x, p.y)
            }
        }
        FormField {
            objectName: "syncMethod"
            label: qsTr("Compare by")
            value: ToolsState.sync_method_text
            CellRow.fixed_width: Math.max(170, implicitWidth)
            CellRow.min_height: 32
            onClicked: {
                const p = root.menu_point(this, 32)
                ToolsState.sync_filter_menu(1, p.x, p.y)
            }
        }
        Option {
            objectName: "syncSubfolders"
            text: qsTr("Subfolders")
            value: ToolsState.sync_subfolders
            onWritten: on => ToolsState.sync_subfolders = on
        }
        Option {
            objectName: "syncDeleteOrphans"
            visible: !root.both_ways
            text: qsTr("Delete what's only on the right")
            value: ToolsState.sync_delete_orphans
            onWritten: on => ToolsState.sync_delete_orphans = on
        }
        Option {
            objectName: "syncIgnoreHour"
            text: qsTr("Ignore 1-hour differences")
            value: ToolsState.sync_ignore_hour
            onWritten: on => ToolsState.sync_ignore_hour = on
        }
        Option {
            objectName: "syncIgnoreSeconds"
            text: qsTr("Ignore seconds")
            value: ToolsState.sync_ignore_seconds
            onWritten: on => ToolsState.sync_ignore_seconds = on
        }
        Item {
            CellRow.min_width: 0
            CellRow.stretch: 1
        }
    }

    // Names to skip and presets.
    CellRow {
        id: row3
        y: row2.y + row2.height + 8
        width: root.width
        PanelTitle {
            id: skipTitle
            text: qsTr("Skip")
            CellRow.fixed_width: root.title_width
        }
        Field {
            objectName: "syncSkip"
            accessible_label: qsTr("Skip")
            placeholder: qsTr("Names to leave out on both sides, such as .git; *.tmp (re: for a regular expression)")
            text: ToolsState.sync_skip
            onEdited: t => {
                ToolsState.sync_skip = t
                ToolsState.sync_options_changed()
            }
            CellRow.min_width: 120
            CellRow.stretch: 1
        }
        Option {
            objectName: "syncDeleteFirst"
            visible: !root.both_ways
            enabled: ToolsState.sync_delete_orphans
            text: qsTr("Delete first")
            value: ToolsState.sync_delete_first
            onWritten: on => ToolsState.sync_delete_first = on
        }
        // Beside the names to skip, whose field gives it room: a filter's
        // description never makes the panel wider than the window.
        Button {
            objectName: "syncFilter"
            text: ToolsState.sync_filter_text
            tooltip: qsTr("Only compare files that pass a filter")
            compact: true
            CellRow.min_height: 24
            onClicked: ToolsState.sync_filter()
        }
        Button {
            objectName: "syncPresets"
            text: qsTr("Presets")
            tooltip: qsTr("Save these folders and settings, or use saved ones")
            onClicked: {
                const p = root.menu_point(this, 32)
                ToolsState.sync_presets_menu(p.x, p.y)
            }
        }
    }

    // The comparison's rows, or a message while there are none.
    Rectangle {
        id: frame
        objectName: "syncResults"
        y: row3.y + row3.height + 8
        width: root.width
        height: Math.max(0, row5.y - 8 - y)
        radius: Theme.radius
        color: Theme.surface_raised
        border.width: 1
        border.color: Theme.border
        clip: true

        Loader {
            anchors.fill: parent
            anchors.margins: 1
            active: root.row_count === 0
            sourceComponent: Item {
                Text {
                    objectName: "syncMessage"
                    width: Math.min(implicitWidth, parent.width)
                    x: (parent.width - width) / 2
                    y: (parent.height - height) / 2
                    text: ToolsState.sync_stage === 1 ? qsTr("Comparing…")
                          : ToolsState.sync_stage === 0
                            ? qsTr("Pick two folders and press Compare. Nothing changes until you press Synchronize.")
                            : qsTr("The two folders already match.")
                    color: Theme.text_secondary
                    font.pixelSize: Theme.scaled_14
                    font.family: Theme.text_font
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        Loader {
            anchors.fill: parent
            anchors.margins: 1
            active: root.row_count > 0
            sourceComponent: ScrollArea {
                flickable: list
                ListView {
                    id: list
                    objectName: "syncRowsView"
                    anchors.fill: parent
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: ToolsState.sync_rows
                    reuseItems: true
                    delegate: SyncResultRow {
                        required property var model
                        required property int index
                        width: list.width
                        row_index: index
                        name: model.name
                        left_text: model.left
                        right_text: model.right
                        reason: model.reason
                        action: model.action
                        mark: model.mark
                        ticked: model.ticked
                        folder: model.folder
                    }
                }
            }
        }
    }

    // Status and actions.
    CellRow {
        id: row5
        y: root.height - height
        width: root.width
        ToolStatusText {
            objectName: "syncStatus"
            error: ToolsState.sync_message
            warning: ToolsState.sync_needs_compare ? qsTr("Options changed: compare again before synchronizing.") : ""
            status: ToolsState.sync_status
            spoken: ToolsState.sync_stage !== 1 && ToolsState.sync_stage !== 3
            CellRow.min_width: 0
            CellRow.stretch: 1
        }
        CheckBox {
            objectName: "syncHideSame"
            text: qsTr("Hide matching items")
            state: ToolsState.sync_view_option ? CheckState.Checked : CheckState.Unchecked
            CellRow.min_height: 24
            // The view changes; the comparison stays current.
            onToggled: s => {
                ToolsState.sync_view_option = s === CheckState.Checked
                ToolsState.sync_show_rows()
            }
        }
        Button {
            objectName: "syncCompare"
            text: qsTr("Compare")
            enabled: ToolsState.sync_stage !== 1 && ToolsState.sync_stage !== 3
            onClicked: ToolsState.sync_compare()
        }
        Button {
            objectName: "syncRun"
            text: qsTr("Synchronize")
            style: ButtonStyle.Accent
            enabled: ToolsState.sync_can_run && !ToolsState.sync_needs_compare
            onClicked: ToolsState.sync_run()
        }
    }
}
