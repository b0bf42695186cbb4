import QtQuick
import Orvanel.Ui

// The Find tool: what to look for and where, text inside, type, date and
// size, names and folders to skip, the options, and the status line with Find
// or Stop. Everything it shows lives in ToolsState; every action raises one
// of its callbacks. Enter in any field starts the search, Escape closes the
// band.
Column {
    id: root
    objectName: "findPanel"
    spacing: 8
    readonly property real min_width: Math.max(row1.implicitWidth, row2.implicitWidth, row3.implicitWidth, row4.implicitWidth,
                            row5.implicitWidth, row6.implicitWidth)

    readonly property bool simple: !ToolsState.find_advanced
    // The titles' column: 72 px, or as wide as its widest title.
    readonly property real title_width: Math.max(72, Math.ceil(Math.max(nameTitle.implicitWidth,
        textTitle.implicitWidth, typeTitle.implicitWidth, skipTitle.implicitWidth)))

    // The window point under a control's lower left corner, for its menu.
    function menu_point(item, least) {
        const at = item.mapToItem(null, 0, 0)
        return Qt.point(at.x, at.y + Math.max(item.height, least))
    }
    function open_menu(which, item) {
        const p = menu_point(item, 32)
        ToolsState.find_option_menu(which, p.x, p.y)
    }

    // The keyboard to the name field as the panel opens (the folders while a filter stands for the name).
    function take_focus() { (nameField.enabled ? nameField : folderField).focus_and_select_all() }

    component Field: TextField {
        onAccepted: ToolsState.find_start()
        onEscape_pressed: ToolsState.close()
    }
    // A choice is at least `least` wide, and as wide as its value needs.
    component Choice: FormField {
        property int which: 0
        property real least: 0
        CellRow.min_height: 32
        CellRow.fixed_width: Math.max(least, implicitWidth)
        enabled: root.simple
        onClicked: root.open_menu(which, this)
    }
    component Option: CheckBox {
        CellRow.min_height: 24
    }

    // Name and folders.
    CellRow {
        id: row1
        width: root.width
        PanelTitle {
            id: nameTitle
            text: qsTr("Name")
            CellRow.fixed_width: root.title_width
        }
        Field {
            id: nameField
            objectName: "findName"
            placeholder: qsTr("*.pdf, or part of a name")
            enabled: root.simple
            text: ToolsState.find_name
            onEdited: t => ToolsState.find_name = t
            CellRow.min_width: 120
            CellRow.stretch: 2
        }
        Choice {
            objectName: "findNameMode"
            label: qsTr("How the name is read")
            value: ToolsState.find_name_mode_label
            which: 3
            least: 190
        }
        Button {
            objectName: "findExamples"
            text: qsTr("Examples")
            tooltip: qsTr("Names often looked for")
            compact: true
            drop_down: true
            enabled: root.simple
            CellRow.min_height: 24
            onClicked: {
                const p = root.menu_point(this, 0)
                ToolsState.find_option_menu(6, p.x, p.y)
            }
        }
        PanelTitle {
            text: qsTr("In")
        }
        Field {
            id: folderField
            objectName: "findFolder"
            accessible_label: qsTr("Look in")
            placeholder: qsTr("Folders to look in, with ; between them")
            enabled: !ToolsState.find_extra_option
            text: ToolsState.find_folder
            onEdited: t => ToolsState.find_folder = t
            CellRow.min_width: 120
            CellRow.stretch: 3
        }
        Button {
            objectName: "findThisFolder"
            text: qsTr("This folder")
            tooltip: qsTr("Look in the folder you're in")
            onClicked: ToolsState.find_this_folder()
        }
        Button {
            objectName: "findOtherDisplay"
            text: qsTr("Add the other display")
            tooltip: qsTr("Look in the other display's folder too")
            enabled: ToolsState.find_flag
            onClicked: ToolsState.find_folder_from_display()
        }
    }

    // Text inside.
    CellRow {
        id: row2
        width: root.width
        PanelTitle {
            id: textTitle
            text: qsTr("Text inside")
            CellRow.fixed_width: root.title_width
        }
        Field {
            objectName: "findText"
            placeholder: qsTr("Words in the file (slower)")
            enabled: root.simple
            text: ToolsState.find_text
            onEdited: t => ToolsState.find_text = t
            CellRow.min_width: 120
            CellRow.stretch: 1
        }
        Choice {
            objectName: "findTextMode"
            label: qsTr("How the text is read")
            value: ToolsState.find_text_mode_label
            which: 4
            least: 190
        }
        Option {
            text: qsTr("Case sensitive")
            enabled: root.simple
            state: ToolsState.find_case ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => ToolsState.find_case = s === CheckState.Checked
        }
        Option {
            text: qsTr("Ignore accents")
            enabled: root.simple
            state: ToolsState.find_accents ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => ToolsState.find_accents = s === CheckState.Checked
        }
        Option {
            text: qsTr("Partial match")
            enabled: root.simple
            state: ToolsState.find_part_words ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => ToolsState.find_part_words = s === CheckState.Checked
        }
    }

    // Type, date and size.
    CellRow {
        id: row3
        width: root.width
        PanelTitle {
            id: typeTitle
            text: qsTr("Type")
            CellRow.fixed_width: root.title_width
        }
        Choice {
            objectName: "findKind"
            label: qsTr("Type")
            value: ToolsState.find_kind_label
            which: 0
            least: 150
        }
        Choice {
            objectName: "findDateField"
            label: qsTr("Which date")
            value: ToolsState.find_date_field_label
            which: 5
            least: 110
        }
        Choice {
            objectName: "findDate"
            label: qsTr("When")
            value: ToolsState.find_date_label
            which: 1
            least: 140
        }
        Loader {
            objectName: "findDateFrom"
            active: ToolsState.find_date_custom
            visible: active
            CellRow.fixed_width: 110
            sourceComponent: Field {
                accessible_label: qsTr("From")
                placeholder: "2026-01-01"
                text: ToolsState.find_date_from
                onEdited: t => ToolsState.find_date_from = t
            }
        }
        Loader {
            objectName: "findDateTo"
            active: ToolsState.find_date_custom
            visible: active
            CellRow.fixed_width: 110
            sourceComponent: Field {
                accessible_label: qsTr("To")
                placeholder: "2026-03-31"
                text: ToolsState.find_date_to
                onEdited: t => ToolsState.find_date_to = t
            }
        }
        PanelTitle {
            text: qsTr("Size")
        }
        Choice {
            objectName: "findSizeTest"
            label: qsTr("Size")
            value: ToolsState.find_size_label
            which: 2
            least: 140
        }
        Loader {
            objectName: "findSizeFrom"
            active: ToolsState.find_size_on
            visible: active
            CellRow.fixed_width: 96
            sourceComponent: Field {
                accessible_label: qsTr("Size from")
                placeholder: qsTr("10 MB")
                enabled: root.simple
                text: ToolsState.find_size
                onEdited: t => ToolsState.find_size = t
            }
        }
        Loader {
            objectName: "findSizeTo"
            active: ToolsState.find_size_range
            visible: active
            CellRow.fixed_width: 96
            sourceComponent: Field {
                accessible_label: qsTr("Size to")
                placeholder: qsTr("20 MB")
                enabled: root.simple
                text: ToolsState.find_size_to
                onEdited: t => ToolsState.find_size_to = t
            }
        }
        Item {
            CellRow.min_width: 0
            CellRow.stretch: 1
        }
    }

    // Names and folders to skip, presets.
    CellRow {
        id: row4
        width: root.width
        PanelTitle {
            id: skipTitle
            text: qsTr("Skip")
            CellRow.fixed_width: root.title_width
        }
        Field {
            objectName: "findSkip"
            accessible_label: qsTr("Skip")
            placeholder: qsTr("Names to leave out, such as node_modules; *.tmp")
            text: ToolsState.find_skip
            onEdited: t => ToolsState.find_skip = t
            CellRow.min_width: 120
            CellRow.stretch: 1
        }
        Field {
            objectName: "findExclude"
            accessible_label: qsTr("Leave out folders")
            placeholder: qsTr("Folders to leave out, with ; between them")
            text: ToolsState.find_exclude
            onEdited: t => ToolsState.find_exclude = t
            CellRow.min_width: 120
            CellRow.stretch: 1
        }
        Button {
            objectName: "findPresets"
            text: qsTr("Presets")
            tooltip: qsTr("Save these settings, or use saved ones")
            onClicked: {
                const p = root.menu_point(this, 0)
                ToolsState.find_presets_menu(p.x, p.y)
            }
        }
    }

    // Options.
    CellRow {
        id: row5
        width: root.width
        spacing: 16
        Item {
            CellRow.fixed_width: root.title_width
        }
        Option {
            objectName: "findInResults"
            text: qsTr("Only in the results")
            enabled: ToolsState.find_has_results
            state: ToolsState.find_extra_option && ToolsState.find_has_results ? CheckState.Checked
                                                                                : CheckState.Unchecked
            onToggled: s => ToolsState.find_extra_option = s === CheckState.Checked
        }
        Option {
            objectName: "findSubfolders"
            text: qsTr("Subfolders too")
            state: ToolsState.find_subfolders ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => ToolsState.find_subfolders = s === CheckState.Checked
        }
        Option {
            text: qsTr("Inside archives")
            state: ToolsState.find_archives ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => ToolsState.find_archives = s === CheckState.Checked
        }
        Option {
            objectName: "findAdvanced"
            text: qsTr("Use a filter instead")
            state: ToolsState.find_advanced ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => ToolsState.find_advanced = s === CheckState.Checked
        }
        Loader {
            active: ToolsState.find_advanced
            visible: active
            CellRow.min_width: 0
            CellRow.stretch: 1
            sourceComponent: HintText {
                objectName: "findFilterText"
                text: ToolsState.find_text_b
                color: Theme.text
            }
        }
        Loader {
            active: ToolsState.find_advanced
            visible: active
            CellRow.min_height: 24
            sourceComponent: Button {
                objectName: "findEditFilter"
                text: qsTr("Edit filter…")
                compact: true
                onClicked: ToolsState.find_filter()
            }
        }
        Item {
            visible: !ToolsState.find_advanced
            CellRow.min_width: 0
            CellRow.stretch: 1
        }
    }

    // Status and the run button.
    CellRow {
        id: row6
        width: root.width
        Item {
            CellRow.fixed_width: root.title_width
        }
        ToolStatusText {
            objectName: "findStatus"
            error: ToolsState.find_message
            status: ToolsState.find_status
            // What it found is spoken once the search ends, not each count on the way.
            spoken: !ToolsState.find_running
            CellRow.min_width: 0
            CellRow.stretch: 1
        }
        Loader {
            active: ToolsState.find_running
            visible: active
            sourceComponent: Button {
                objectName: "findStop"
                text: qsTr("Stop")
                onClicked: ToolsState.find_stop()
            }
        }
        Loader {
            active: !ToolsState.find_running
            visible: active
            sourceComponent: Button {
                objectName: "findStart"
                text: qsTr("Find")
                show_icon: true
                icon: 14
                style: ButtonStyle.Accent
                onClicked: ToolsState.find_start()
            }
        }
    }
}
