import QtQuick
import Orvanel.Ui

// The batch rename dialog: presets on the left; the pattern mode, the two
// patterns, options, case and numbering, the counts and the live preview on
// the right; copy, paste, recent renames, Undo and the three ways out below.
// Every field edits RenameState and then raises changed(); the application
// answers with the preview and closes the dialog.
DialogFrame {
    id: root
    objectName: "renameDialog"
    title: RenameState.title
    largest_width: 980
    largest_height: 660
    first_focus: oldField
    onDeclined: RenameState.accept(0)

    readonly property var mode_names: [qsTr("Wildcards"), qsTr("Find and replace"), qsTr("Regular expression"),
                                       qsTr("Regex find and replace")]
    readonly property int shown_mode: Math.round(RenameState.mode) === RenameState.mode
                                      && RenameState.mode >= 0 && RenameState.mode <= 3 ? RenameState.mode : 0

    // The point under a control's lower left corner, in window coordinates.
    function below(item, least) {
        const at = item.mapToItem(null, 0, 0)
        return Qt.point(at.x, at.y + Math.max(item.height, least))
    }

    // A check box showing a flag of the rename; a toggle writes the flag,
    // then asks for the preview.
    component Option: CheckBox {
        id: option
        property bool on: false
        signal flipped(bool value)
        height: Math.max(24, implicitHeight)
        state: on ? CheckState.Checked : CheckState.Unchecked
        onToggled: s => {
            option.state = Qt.binding(() => option.on ? CheckState.Checked : CheckState.Unchecked)
            option.flipped(s === CheckState.Checked)
            RenameState.changed()
        }
    }

    // Presets: 210 px, or wider where a language's button texts need it.
    Rectangle {
        id: presetsColumn
        objectName: "renamePresets"
        readonly property real button_width: Math.ceil(Math.max(85, presetSave.implicitWidth, presetDelete.implicitWidth,
                                                                 presetsExport.implicitWidth, presetsImport.implicitWidth))
        readonly property real inner: 2 * button_width + 8
        width: inner + 32
        height: parent.height
        color: Theme.surface_raised

        Rectangle {
            x: parent.width - 1
            width: 1
            height: parent.height
            color: Theme.border
        }
        Column {
            id: presetsTop
            x: 16
            y: 16
            width: presetsColumn.inner
            spacing: 8
            Text {
                width: parent.width
                text: qsTr("Presets")
                color: Theme.text
                font.pixelSize: Theme.scaled_14
                font.family: Theme.text_font
                font.weight: 600
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Loader {
                active: RenameState.presets === null || RenameState.presets.count === 0
                visible: active
                width: parent.width
                sourceComponent: HintText {
                    objectName: "renamePresetsHint"
                    width: presetsColumn.inner
                    wrapMode: Text.WordWrap
                    text: qsTr("Save the settings you use often and pick them here.")
                }
            }
        }
        ScrollArea {
            objectName: "renamePresetList"
            x: 16
            y: presetsTop.y + presetsTop.height + 8
            width: presetsColumn.inner
            height: Math.max(50, presetsBottom.y - 8 - y)
            flickable: presetList
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Presets")

            ListView {
                id: presetList
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // A new set of rows is given without a new model: see ListRows.
                model: ListRows {
                    list: presetList
                    source: RenameState.presets
                    delegate: RenamePresetRow {
                        required property var model
                        required property int index
                        objectName: "renamePresetRow"
                        width: presetsColumn.inner
                        row_index: index
                        group: model.group
                        name: model.name
                        favorite: model.favorite
                        chosen: index === RenameState.preset_selected
                        onPick: RenameState.preset_apply(index)
                        onStar: RenameState.preset_favorite(index)
                    }
                }
            }
        }
        Column {
            id: presetsBottom
            x: 16
            y: presetsColumn.height - 16 - height
            width: presetsColumn.inner
            spacing: 8
            TextField {
                objectName: "renamePresetName"
                width: presetsColumn.inner
                placeholder: qsTr("Group / name")
                text: RenameState.preset_name
                onEdited: t => RenameState.preset_name = t
                onAccepted: RenameState.preset_save()
                onEscape_pressed: RenameState.accept(0)
            }
            Row {
                spacing: 8
                Button {
                    id: presetSave
                    objectName: "renamePresetSave"
                    width: presetsColumn.button_width
                    compact: true
                    text: qsTr("Save")
                    enabled: RenameState.preset_name !== ""
                    onClicked: RenameState.preset_save()
                }
                Button {
                    id: presetDelete
                    objectName: "renamePresetDelete"
                    width: presetsColumn.button_width
                    compact: true
                    text: qsTr("Delete")
                    enabled: RenameState.preset_selected >= 0
                    onClicked: RenameState.preset_delete()
                }
            }
            Row {
                spacing: 8
                Button {
                    id: presetsExport
                    objectName: "renamePresetsExport"
                    width: presetsColumn.button_width
                    compact: true
                    text: qsTr("Export\u2026")
                    tooltip: qsTr("Save every preset to a file")
                    enabled: RenameState.presets !== null && RenameState.presets.count > 0
                    onClicked: RenameState.presets_export()
                }
                Button {
                    id: presetsImport
                    objectName: "renamePresetsImport"
                    width: presetsColumn.button_width
                    compact: true
                    text: qsTr("Import\u2026")
                    tooltip: qsTr("Add the presets saved in a file")
                    onClicked: RenameState.presets_import()
                }
            }
        }
    }

    // The rule and the preview.
    Item {
        id: main
        x: presetsColumn.width
        width: Math.max(0, parent.width - presetsColumn.width)
        height: parent.height
        readonly property real inner: Math.max(0, width - 48)

        Column {
            id: rules
            x: 24
            y: 24
            width: main.inner
            spacing: 8

            Text {
                objectName: "renameHeading"
                width: parent.width
                text: RenameState.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.text
                font.pixelSize: Theme.scaled_20
                font.family: Theme.text_font
                font.weight: 600
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                objectName: "renameModes"
                width: parent.width
                height: 36
                radius: Theme.radius
                color: Theme.surface_raised
                Row {
                    x: 4
                    y: 4
                    spacing: 4
                    Repeater {
                        model: root.mode_names
                        delegate: SegmentButton {
                            required property int index
                            required property string modelData
                            objectName: "renameMode" + index
                            text: modelData
                            checked: Math.abs(RenameState.mode - index) < 0.000001
                            onClicked: {
                                RenameState.mode = index
                                RenameState.changed()
                            }
                        }
                    }
                }
            }
            // The two patterns.
            Item {
                width: parent.width
                height: Math.max(oldColumn.height, newColumn.height)
                readonly property real half: (width - 12) / 2
                Column {
                    id: oldColumn
                    width: parent.half
                    spacing: 4
                    HintText {
                        id: oldLabel
                        width: parent.width
                        text: [qsTr("Old name (* and ? match anything)"), qsTr("Find"),
                               qsTr("Old name (regular expression)"), qsTr("Find (regular expression)")][root.shown_mode]
                    }
                    TextField {
                        id: oldField
                        objectName: "renameOld"
                        width: Math.max(120, parent.width)
                        accessible_label: oldLabel.text
                        placeholder: Math.abs(RenameState.mode) < 0.000001 ? "*" : ""
                        text: RenameState.old_pattern
                        onEdited: t => {
                            RenameState.old_pattern = t
                            RenameState.changed()
                        }
                        onAccepted: RenameState.accept(2)
                        onEscape_pressed: RenameState.accept(0)
                    }
                }
                Column {
                    id: newColumn
                    x: parent.half + 12
                    width: parent.half
                    spacing: 4
                    HintText {
                        id: newLabel
                        width: parent.width
                        text: [qsTr("New name (* and ? put back what they matched)"), qsTr("Replace with"),
                               qsTr("New name (%1 puts back group 1)").arg("\\1"), qsTr("Replace with")][root.shown_mode]
                    }
                    CellRow {
                        width: parent.width
                        spacing: 4
                        TextField {
                            objectName: "renameNew"
                            CellRow.min_width: 120
                            CellRow.stretch: 1
                            CellRow.min_height: 32
                            accessible_label: newLabel.text
                            text: RenameState.new_pattern
                            onEdited: t => {
                                RenameState.new_pattern = t
                                RenameState.changed()
                            }
                            onAccepted: RenameState.accept(2)
                            onEscape_pressed: RenameState.accept(0)
                        }
                        Button {
                            objectName: "renameCodes"
                            CellRow.min_height: 32
                            text: qsTr("Codes")
                            tooltip: qsTr("Insert a number, a date, the folder name, or a photo's or song's details")
                            onClicked: {
                                const p = root.below(this, 0)
                                RenameState.tokens_menu(p.x, p.y)
                            }
                        }
                    }
                }
            }
            // Options.
            Grid {
                width: parent.width
                columns: 2
                columnSpacing: 16
                rowSpacing: 4
                readonly property real cell: (width - 16) / 2
                Option {
                    objectName: "renameMatchCase"
                    width: parent.cell
                    text: qsTr("Match case")
                    on: RenameState.case_sensitive
                    onFlipped: v => RenameState.case_sensitive = v
                }
                Option {
                    objectName: "renameIgnoreExt"
                    width: parent.cell
                    text: qsTr("Leave extensions alone")
                    on: RenameState.ignore_ext
                    onFlipped: v => RenameState.ignore_ext = v
                }
                Option {
                    objectName: "renameAutoNumber"
                    width: parent.cell
                    text: qsTr("Number names that clash")
                    on: RenameState.auto_number
                    onFlipped: v => RenameState.auto_number = v
                }
                Option {
                    objectName: "renameUnmatched"
                    width: parent.cell
                    text: qsTr("Also unmatched")
                    on: RenameState.apply_unmatched
                    onFlipped: v => RenameState.apply_unmatched = v
                }
                Option {
                    objectName: "renameRecursive"
                    width: parent.cell
                    text: qsTr("Also everything inside the folders")
                    enabled: RenameState.has_folders
                    on: RenameState.recursive
                    onFlipped: v => RenameState.recursive = v
                }
                Option {
                    objectName: "renameCompanions"
                    width: parent.cell
                    text: qsTr("Take along files of the same name")
                    on: RenameState.companions
                    onFlipped: v => RenameState.companions = v
                }
            }
            // Case.
            Row {
                spacing: 8
                height: 32
                HintText {
                    height: 32
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Case")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("Case")
                }
                FormField {
                    objectName: "renameCase"
                    width: 210
                    height: 32
                    label: qsTr("Case")
                    value: RenameState.case_label
                    onClicked: {
                        const p = root.below(this, 32)
                        RenameState.case_menu(p.x, p.y)
                    }
                }
            }
            // Numbering.
            Row {
                spacing: 8
                height: 32
                Option {
                    objectName: "renameNumber"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Number from")
                    on: RenameState.number
                    onFlipped: v => RenameState.number = v
                }
                NamingTextField {
                    objectName: "renameStart"
                    width: 64
                    label: qsTr("Start")
                    text: RenameState.number_start
                    onEdited: {
                        RenameState.number_start = text
                        RenameState.changed()
                    }
                }
                HintText {
                    height: 32
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("step")
                }
                NamingTextField {
                    objectName: "renameStep"
                    width: 64
                    label: qsTr("Step")
                    text: RenameState.number_step
                    onEdited: {
                        RenameState.number_step = text
                        RenameState.changed()
                    }
                }
                HintText {
                    height: 32
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("digits")
                }
                NamingTextField {
                    objectName: "renameDigits"
                    width: 48
                    label: qsTr("Digits")
                    text: RenameState.number_width
                    onEdited: {
                        RenameState.number_width = text
                        RenameState.changed()
                    }
                }
            }
            // The counts, or what stops the rename.
            Item {
                width: parent.width
                height: 4 + Math.max(24, hideBox.implicitHeight)
                Text {
                    objectName: "renameSummary"
                    y: 4
                    width: Math.max(0, parent.width - hideBox.width - 8)
                    height: parent.height - 4
                    text: RenameState.pattern_message !== "" ? RenameState.pattern_message : RenameState.summary
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    color: RenameState.pattern_message !== "" ? Theme.error : Theme.text_secondary
                    font.pixelSize: Theme.scaled_12
                    font.family: Theme.text_font
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Option {
                    id: hideBox
                    objectName: "renameHideUnchanged"
                    x: parent.width - width
                    y: 4
                    width: implicitWidth
                    text: qsTr("Hide unchanged")
                    on: RenameState.preview_option
                    onFlipped: v => RenameState.preview_option = v
                }
            }
        }

        // The preview list takes the height the others leave.
        Rectangle {
            id: previewFrame
            objectName: "renamePreview"
            x: 24
            y: rules.y + rules.height + 8
            width: main.inner
            height: Math.max(50, hint.y - 8 - y)
            radius: Theme.radius
            color: "transparent"
            border.width: 1
            border.color: Theme.border

            ScrollArea {
                x: 1
                y: 1
                width: parent.width - 2
                height: parent.height - 2
                flickable: previewList
                Accessible.role: Accessible.List
                Accessible.name: qsTr("New names")

                ListView {
                    id: previewList
                    objectName: "renamePreviewList"
                    anchors.fill: parent
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // A new set of rows is given without a new model: see ListRows.
                    model: ListRows {
                        list: previewList
                        source: RenameState.rows
                        delegate: RenamePreviewRow {
                            required property var model
                            required property int index
                            objectName: "renamePreviewRow"
                            width: previewList.width
                            row_index: index
                            new_name: model.new_name
                            note: model.note
                            old_name: model.old_name
                            row_state: model.state
                            typed: model.typed
                            // A row being let go has the index -1: never the one typed in, also while none is.
                            selected: index >= 0 && index === RenameState.selected_row
                            row_edit: RenameState.case_choice
                            onToggle: RenameState.row_toggle(index)
                            onEdit: RenameState.row_event(index)
                            onFinish: (code, text) => RenameState.row_name_edited(code, text)
                        }
                    }
                }
            }
        }
        HintText {
            id: hint
            objectName: "renameHint"
            x: 24
            y: main.height - 12 - height
            width: main.inner
            text: qsTr("Double-click a new name to type it yourself.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    footer_start: [
        Button {
            id: copyButton
            objectName: "renameCopyNames"
            text: qsTr("Copy names")
            tooltip: qsTr("Copy the old names, one per line")
            onClicked: RenameState.copy_names()
        },
        Button {
            objectName: "renamePasteNames"
            text: qsTr("Paste names")
            tooltip: qsTr("Use names from the clipboard, one per line, in this order")
            onClicked: RenameState.paste_names()
        },
        Button {
            objectName: "renameRecent"
            text: qsTr("Recent")
            tooltip: qsTr("The last 10 renames")
            onClicked: {
                const p = root.below(this, 0)
                RenameState.history_menu(p.x, p.y)
            }
        },
        Button {
            objectName: "renameUndo"
            text: qsTr("Undo")
            tooltip: qsTr("Undo the rename just applied")
            enabled: RenameState.undo_ready
            onClicked: RenameState.undo()
        }
    ]
    footer_end: [
        Button {
            objectName: "renameClose"
            text: qsTr("Close")
            onClicked: RenameState.accept(0)
        },
        Button {
            objectName: "renameApply"
            text: qsTr("Apply")
            tooltip: qsTr("Rename and keep this open")
            enabled: RenameState.rename_ready
            onClicked: RenameState.accept(1)
        },
        Button {
            objectName: "renameRename"
            text: qsTr("Rename")
            style: ButtonStyle.Accent
            enabled: RenameState.rename_ready
            onClicked: RenameState.accept(2)
        }
    ]
}
