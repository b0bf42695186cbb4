import QtQuick
import Orvanel.Ui

// Add to an archive: the archive's name, where it goes, its kind, its
// compression and, for zip and 7z, a password; Create or Cancel. The name
// field opens with its whole text selected. Everything shown lives in
// ArchiveState; the application closes the dialog.
DialogFrame {
    id: root
    objectName: "archiveDialog"
    title: qsTr("Add to an archive")
    panel_width: 480
    first_focus: nameField
    onDeclined: ArchiveState.accept(false)

    // The labels' column: 96 px, or as wide as the language's longest label and a gap.
    readonly property real label_width: Math.max(96, Math.ceil(Math.max(placeTitle.implicitWidth, kindTitle.implicitWidth,
                                                                        levelTitle.implicitWidth,
                                                                        passwordTitle.implicitWidth)) + 8)

    function menu_point(item) {
        const at = item.mapToItem(null, 0, 0)
        return Qt.point(at.x, at.y + Math.max(item.height, 32))
    }

    Column {
        x: 24
        y: 24
        width: 432
        spacing: 8
        bottomPadding: 16

        Text {
            width: parent.width
            text: root.title
            color: Theme.text
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        HintText {
            objectName: "archiveSummary"
            width: parent.width
            text: ArchiveState.title
        }
        TextField {
            id: nameField
            objectName: "archiveName"
            width: parent.width
            accessible_label: qsTr("Archive name")
            placeholder: qsTr("Archive name")
            error: ArchiveState.target_message
            text: ArchiveState.archive_name
            onEdited: t => {
                ArchiveState.archive_name = t
                ArchiveState.target_changed()
            }
            onAccepted: ArchiveState.accept(true)
            onEscape_pressed: ArchiveState.accept(false)
        }
        CellRow {
            width: parent.width
            PanelTitle {
                id: placeTitle
                objectName: "archivePlaceTitle"
                text: qsTr("Put it in")
                CellRow.fixed_width: root.label_width
            }
            FormField {
                objectName: "archivePlace"
                label: qsTr("Put it in")
                value: ArchiveState.target_place_text
                CellRow.min_width: 120
                CellRow.stretch: 1
                CellRow.min_height: 32
                onClicked: {
                    const p = root.menu_point(this)
                    ArchiveState.place_menu(p.x, p.y)
                }
            }
        }
        HintText {
            objectName: "archiveFolder"
            width: parent.width
            text: ArchiveState.target_folder
        }
        CellRow {
            width: parent.width
            PanelTitle {
                id: kindTitle
                objectName: "archiveKindTitle"
                text: qsTr("Kind")
                CellRow.fixed_width: root.label_width
            }
            FormField {
                objectName: "archiveKind"
                label: qsTr("Kind of archive")
                value: ArchiveState.format_name
                CellRow.fixed_width: 180
                CellRow.min_height: 32
                onClicked: {
                    const p = root.menu_point(this)
                    ArchiveState.format_menu(p.x, p.y)
                }
            }
            Item {
                CellRow.min_width: 0
                CellRow.stretch: 1
            }
        }
        CellRow {
            width: parent.width
            PanelTitle {
                id: levelTitle
                objectName: "archiveLevelTitle"
                text: qsTr("Compression")
                CellRow.fixed_width: root.label_width
            }
            FormField {
                objectName: "archiveLevel"
                label: qsTr("Compression")
                value: ArchiveState.level_text
                CellRow.fixed_width: 180
                CellRow.min_height: 32
                onClicked: {
                    const p = root.menu_point(this)
                    ArchiveState.level_menu(p.x, p.y)
                }
            }
            Item {
                CellRow.min_width: 0
                CellRow.stretch: 1
            }
        }
        CellRow {
            width: parent.width
            PanelTitle {
                id: passwordTitle
                objectName: "archivePasswordTitle"
                text: qsTr("Password")
                CellRow.fixed_width: root.label_width
            }
            TextField {
                objectName: "archivePassword"
                accessible_label: qsTr("Password")
                placeholder: ArchiveState.password_allowed ? qsTr("None") : qsTr("Only zip and 7z archives can have one")
                input_type: TextInput.Password
                enabled: ArchiveState.password_allowed
                text: ArchiveState.password
                onEdited: t => ArchiveState.password = t
                onAccepted: ArchiveState.accept(true)
                onEscape_pressed: ArchiveState.accept(false)
                CellRow.min_width: 120
                CellRow.stretch: 1
            }
        }
    }
    footer_end: [
        Button {
            objectName: "archiveCancel"
            text: qsTr("Cancel")
            onClicked: ArchiveState.accept(false)
        },
        Button {
            objectName: "archiveCreate"
            text: qsTr("Create")
            style: ButtonStyle.Accent
            enabled: ArchiveState.target_message === "" && ArchiveState.archive_name !== ""
            onClicked: ArchiveState.accept(true)
        }
    ]
}
