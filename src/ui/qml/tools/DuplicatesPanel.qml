import QtQuick
import Orvanel.Ui

// The Duplicates tool: the folders to compare, how files match, subfolders
// and names to skip, and the status line with Select copies, Delete
// selected… and Find duplicates or Stop. The sets found show in a display as
// a collection; the panel holds no list of its own.
Column {
    id: root
    objectName: "duplicatesPanel"
    spacing: 8
    readonly property real min_width: Math.max(row1.implicitWidth, row2.implicitWidth, row3.implicitWidth)

    function menu_point(item, least) {
        const at = item.mapToItem(null, 0, 0)
        return Qt.point(at.x, at.y + Math.max(item.height, least))
    }

    // The keyboard to the folders as the panel opens.
    function take_focus() { foldersField.focus_and_select_all() }

    component Field: TextField {
        onAccepted: ToolsState.dupes_start()
        onEscape_pressed: ToolsState.close()
    }

    CellRow {
        id: row1
        width: root.width
        PanelTitle {
            text: qsTr("In")
            CellRow.fixed_width: 64
        }
        Field {
            id: foldersField
            objectName: "dupesFolders"
            accessible_label: qsTr("Look for duplicates in")
            placeholder: qsTr("Folders to compare, with ; between them")
            text: ToolsState.dupes_folder
            onEdited: t => ToolsState.dupes_folder = t
            CellRow.min_width: 120
            CellRow.stretch: 1
        }
        Button {
            objectName: "dupesThisFolder"
            text: qsTr("This folder")
            tooltip: qsTr("Look in the folder you're in")
            onClicked: ToolsState.dupes_this_folder()
        }
        Button {
            objectName: "dupesOtherDisplay"
            text: qsTr("Add the other display")
            tooltip: qsTr("Look in the other display's folder too")
            enabled: ToolsState.find_flag
            onClicked: ToolsState.dupes_other_display()
        }
    }
    CellRow {
        id: row2
        width: root.width
        PanelTitle {
            text: qsTr("Compare")
            CellRow.fixed_width: 64
        }
        FormField {
            objectName: "dupesMatch"
            label: qsTr("Compare by")
            value: ToolsState.dupes_label
            CellRow.fixed_width: 180
            CellRow.min_height: 32
            onClicked: {
                const p = root.menu_point(this, 32)
                ToolsState.dupes_match_menu(p.x, p.y)
            }
        }
        CheckBox {
            objectName: "dupesSubfolders"
            text: qsTr("Subfolders too")
            state: ToolsState.dupes_subfolders ? CheckState.Checked : CheckState.Unchecked
            CellRow.min_height: 24
            onToggled: s => ToolsState.dupes_subfolders = s === CheckState.Checked
        }
        PanelTitle {
            text: qsTr("Skip")
        }
        Field {
            objectName: "dupesSkip"
            accessible_label: qsTr("Skip")
            placeholder: qsTr("Names to leave out, such as .git; node_modules")
            text: ToolsState.dupes_skip
            onEdited: t => ToolsState.dupes_skip = t
            CellRow.min_width: 120
            CellRow.stretch: 1
        }
    }
    CellRow {
        id: row3
        width: root.width
        Item {
            CellRow.fixed_width: 64
        }
        ToolStatusText {
            objectName: "dupesStatus"
            error: ToolsState.dupes_status
            status: ToolsState.dupes_message
            CellRow.min_width: 0
            CellRow.stretch: 1
        }
        Button {
            objectName: "dupesSelect"
            text: qsTr("Select copies")
            tooltip: qsTr("Select every copy but one in each set, by a rule")
            enabled: ToolsState.dupes_found
            onClicked: {
                const p = root.menu_point(this, 0)
                ToolsState.dupes_select_menu(p.x, p.y)
            }
        }
        Button {
            objectName: "dupesDelete"
            text: qsTr("Delete selected…")
            tooltip: qsTr("Send the selected copies to the Recycle Bin")
            enabled: ToolsState.dupes_found
            onClicked: ToolsState.dupes_delete()
        }
        Loader {
            active: ToolsState.dupes_busy
            visible: active
            sourceComponent: Button {
                objectName: "dupesStop"
                text: qsTr("Stop")
                onClicked: ToolsState.dupes_stop()
            }
        }
        Loader {
            active: !ToolsState.dupes_busy
            visible: active
            sourceComponent: Button {
                objectName: "dupesStart"
                text: qsTr("Find duplicates")
                show_icon: true
                icon: 14
                style: ButtonStyle.Accent
                onClicked: ToolsState.dupes_start()
            }
        }
    }
}
