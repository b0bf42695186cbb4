import QtQuick
import Orvanel.Ui

// The copy-conflict question: the item that comes and the one already there
// side by side, the name for keeping both, "Do the same for the rest of this
// job", and one button per answer. Each button sends its ConflictChoice;
// Escape skips, Return and Space keep both.
DialogFrame {
    id: root
    objectName: "conflictDialog"
    title: MainWindow.conflict_title
    // 620 px, wider when the answer buttons need more room in the band (with
    // "Resume" or longer texts they don't fit 620 px and would overlap "Stop").
    panel_width: Math.max(620, 24 + stopButton.implicitWidth + 16 + answers_width + 24)
    readonly property real content_width: panel_width - 48
    readonly property real answers_width: {
        const shown = [renameExistingButton, skipButton, keepNewerButton, resumeButton, replaceButton, keepBothButton]
            .filter(b => b.visible)
        return shown.reduce((sum, b) => sum + b.implicitWidth, 0) + 8 * Math.max(0, shown.length - 1)
    }
    onDeclined: MainWindow.conflict_answer(ConflictChoice.Skip, MainWindow.conflict_apply_all, "")
    default_button: keepBothButton

    property string new_name: MainWindow.conflict_text
    // Read with the title: each item's label, size, date and how it compares ("Newer, larger").
    function side_told(item) {
        return item ? [item.label, item.size, item.date, item.badge].filter(t => t && t !== "").join(", ") : ""
    }
    description: [MainWindow.conflict_identical ? qsTr("They have the same size and date.") : "",
                  side_told(MainWindow.conflict_incoming), side_told(MainWindow.conflict_existing)]
        .filter(t => t !== "").join(". ")
    readonly property color grey: Theme.dark ? "#c8c8c8" : "#5c5c5c"

    function answer(choice) {
        MainWindow.conflict_answer(choice, MainWindow.conflict_apply_all,
                                   choice === ConflictChoice.KeepBoth ? root.new_name : "")
    }
    Keys.onReturnPressed: event => { event.accepted = true; root.answer(ConflictChoice.KeepBoth) }
    Keys.onEnterPressed: event => { event.accepted = true; root.answer(ConflictChoice.KeepBoth) }
    Keys.onSpacePressed: event => { event.accepted = true; root.answer(ConflictChoice.KeepBoth) }

    Column {
        x: 24
        y: 24
        width: root.content_width
        spacing: 12
        bottomPadding: 16

        Text {
            objectName: "conflictTitle"
            width: parent.width
            text: MainWindow.conflict_title
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "conflictSame"
            visible: MainWindow.conflict_identical
            width: parent.width
            text: qsTr("They have the same size and date.")
            color: root.grey
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            width: parent.width
            spacing: 12
            readonly property real card_height: Math.max(incoming.implicitHeight, existing.implicitHeight)
            ConflictItemCard {
                id: incoming
                objectName: "conflictIncoming"
                width: (root.content_width - 12) / 2
                height: parent.card_height
                item: MainWindow.conflict_incoming
                is_folder: MainWindow.conflict_folder
            }
            ConflictItemCard {
                id: existing
                objectName: "conflictExisting"
                width: (root.content_width - 12) / 2
                height: parent.card_height
                item: MainWindow.conflict_existing
                is_folder: MainWindow.conflict_folder
            }
        }
        Text {
            text: qsTr("Keep both, naming the new one")
            color: root.grey
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextField {
            objectName: "conflictName"
            width: root.content_width
            placeholder: qsTr("New name")
            text: MainWindow.conflict_text
            onEdited: t => root.new_name = t
            onAccepted: t => {
                root.new_name = t
                root.answer(ConflictChoice.KeepBoth)
            }
            onEscape_pressed: root.answer(ConflictChoice.Skip)
        }
        CheckBox {
            objectName: "conflictApplyAll"
            width: root.content_width
            text: qsTr("Do the same for the rest of this job")
            state: MainWindow.conflict_apply_all ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => MainWindow.conflict_apply_all = s === CheckState.Checked
        }
    }
    footer_start: [
        Button {
            id: stopButton
            objectName: "conflictStop"
            text: qsTr("Stop")
            tooltip: qsTr("Stop the job; what's done stays")
            onClicked: root.answer(ConflictChoice.Stop)
        }
    ]
    footer_end: [
        Button {
            id: renameExistingButton
            objectName: "conflictRenameExisting"
            text: qsTr("Rename existing")
            tooltip: qsTr("Give the item that's there a new name, then copy")
            onClicked: root.answer(ConflictChoice.RenameExisting)
        },
        Button {
            id: skipButton
            objectName: "conflictSkip"
            text: MainWindow.conflict_apply_all ? qsTr("Skip identical") : qsTr("Skip")
            tooltip: MainWindow.conflict_apply_all ? qsTr("Skip items with the same size and date; ask about the others")
                                                   : qsTr("Leave this one")
            onClicked: root.answer(MainWindow.conflict_apply_all ? ConflictChoice.SkipIdentical : ConflictChoice.Skip)
        },
        Button {
            id: keepNewerButton
            objectName: "conflictKeepNewer"
            text: qsTr("Keep newer")
            onClicked: root.answer(ConflictChoice.KeepNewer)
        },
        Button {
            id: resumeButton
            objectName: "conflictResume"
            visible: MainWindow.conflict_flag
            text: qsTr("Resume")
            tooltip: qsTr("Add the rest to the copy that's there")
            onClicked: root.answer(ConflictChoice.Resume)
        },
        Button {
            id: replaceButton
            objectName: "conflictReplace"
            text: qsTr("Replace")
            style: ButtonStyle.Danger
            onClicked: root.answer(ConflictChoice.Replace)
        },
        Button {
            id: keepBothButton
            objectName: "conflictKeepBoth"
            text: qsTr("Keep both")
            style: ButtonStyle.Accent
            onClicked: root.answer(ConflictChoice.KeepBoth)
        }
    ]
}
