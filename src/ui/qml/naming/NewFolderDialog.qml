import QtQuick
import Orvanel.Ui

// The new-folder dialog: one name, or one per line with "Several folders,
// one per line"; what stops Create, the count and path-length line, the
// syntax hint, the folders that will be made, and what happens after making
// them. Everything shown lives in NewFolderState; the application checks the
// names after every edit and closes the dialog.
DialogFrame {
    id: root
    objectName: "newFolderDialog"
    title: qsTr("New folder")
    panel_width: 480
    first_focus: nameHost.item
    onDeclined: NewFolderState.accept(false)

    readonly property bool several: NewFolderState.flag
    readonly property bool has_problem: NewFolderState.summary !== ""

    function names_edited(text) {
        NewFolderState.names_text = text
        NewFolderState.names_changed(text)
    }

    Column {
        x: 24
        y: 24
        width: 432
        spacing: 8
        bottomPadding: 16

        Text {
            objectName: "newFolderTitle"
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
            objectName: "newFolderPlace"
            width: parent.width
            text: qsTr("In %1").arg(NewFolderState.title)
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            id: nameHost
            objectName: "newFolderNameHost"
            active: !root.several
            visible: active
            width: parent.width
            sourceComponent: TextField {
                objectName: "newFolderName"
                width: 432
                placeholder: qsTr("Folder name")
                error: NewFolderState.summary
                text: NewFolderState.names_text
                onEdited: t => root.names_edited(t)
                onAccepted: NewFolderState.accept(true)
                onEscape_pressed: NewFolderState.accept(false)
                Component.onCompleted: focus_and_select_all()
            }
        }
        Loader {
            objectName: "newFolderNamesHost"
            active: root.several
            visible: active
            width: parent.width
            sourceComponent: NewFolderNamesBox {
                objectName: "newFolderNames"
                problem: root.has_problem
                onEdited: t => root.names_edited(t)
            }
        }
        Loader {
            active: root.several && root.has_problem
            visible: active
            width: parent.width
            sourceComponent: Text {
                objectName: "newFolderProblem"
                width: 432
                text: NewFolderState.summary
                textFormat: Text.PlainText
                color: Theme.error
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        HintText {
            objectName: "newFolderWarning"
            width: parent.width
            text: NewFolderState.warning
            color: NewFolderState.check_flag ? Theme.error : Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        HintText {
            objectName: "newFolderHint"
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.several ? qsTr("One folder per line. Ctrl+Enter makes them.")
                               : qsTr("%1 or / makes folders inside folders, | makes folders side by side, <1-12> counts.").arg("\\")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            active: NewFolderState.folders && NewFolderState.folders.count > 0
            visible: active
            width: parent.width
            sourceComponent: NewFolderPreview {
                objectName: "newFolderPreview"
                width: 432
                model: NewFolderState.folders
            }
        }
        CheckBox {
            objectName: "newFolderSeveral"
            text: qsTr("Several folders, one per line")
            height: Math.max(24, implicitHeight)
            state: root.several ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => {
                NewFolderState.flag = s === CheckState.Checked
                state = Qt.binding(() => root.several ? CheckState.Checked : CheckState.Unchecked)
                NewFolderState.names_changed(NewFolderState.names_text)
            }
        }
    }

    footer_start: [
        HintText {
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Then")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        },
        FormField {
            objectName: "newFolderThen"
            width: 180
            height: 32
            label: qsTr("After making it")
            value: NewFolderState.then_label
            onClicked: {
                const at = mapToItem(null, 0, 0)
                NewFolderState.then_menu(at.x, at.y + 32)
            }
        }
    ]
    footer_end: [
        Button {
            objectName: "newFolderCancel"
            text: qsTr("Cancel")
            onClicked: NewFolderState.accept(false)
        },
        Button {
            objectName: "newFolderCreate"
            text: qsTr("Create")
            style: ButtonStyle.Accent
            enabled: NewFolderState.summary === "" && NewFolderState.names_text !== ""
            onClicked: NewFolderState.accept(true)
        }
    ]
}
