import QtQuick
import Orvanel.Ui

// Copy or move with options: which files ("Only files named"), what happens
// to an item already there, and what else is carried over. Everything shown
// lives in CopyOptionsState; the application closes the dialog.
DialogFrame {
    id: root
    objectName: "copyOptionsDialog"
    title: qsTr("Copy options")
    panel_width: 480
    first_focus: onlyField
    onDeclined: CopyOptionsState.accept(false)

    Column {
        x: 24
        y: 24
        width: 432
        spacing: 8
        bottomPadding: 16

        Text {
            objectName: "copyOptionsTitle"
            width: parent.width
            text: CopyOptionsState.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: qsTr("Only files named")
            color: Theme.text
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextField {
            id: onlyField
            objectName: "copyOptionsOnly"
            width: 432
            placeholder: qsTr("*.jpg; *.png (empty: every file)")
            accessible_label: qsTr("Only files named")
            text: CopyOptionsState.only
            onEdited: t => CopyOptionsState.only = t
            onAccepted: CopyOptionsState.accept(true)
            onEscape_pressed: CopyOptionsState.accept(false)
        }
        Text {
            width: parent.width
            text: qsTr("When an item is already there")
            color: Theme.text
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FormField {
            objectName: "copyOptionsUpdate"
            width: 432
            height: 32
            label: qsTr("When an item is already there")
            value: CopyOptionsState.update_label
            // Below the field's bottom-left corner, from the pointer and the keyboard alike.
            onClicked: {
                const at = mapToItem(null, 0, height)
                CopyOptionsState.update_menu(at.x, at.y)
            }
        }
        Text {
            width: parent.width
            text: qsTr("Also carry over")
            color: Theme.text
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        CheckBox {
            objectName: "copyOptionsAttributes"
            width: 432
            height: Math.max(24, implicitHeight)
            text: qsTr("Attributes (read-only, hidden...)")
            state: CopyOptionsState.attributes ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => {
                CopyOptionsState.attributes = s === CheckState.Checked
                state = Qt.binding(() => CopyOptionsState.attributes ? CheckState.Checked : CheckState.Unchecked)
            }
        }
        CheckBox {
            objectName: "copyOptionsCreated"
            width: 432
            height: Math.max(24, implicitHeight)
            text: qsTr("The date each item was created")
            state: CopyOptionsState.keep_created ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => {
                CopyOptionsState.keep_created = s === CheckState.Checked
                state = Qt.binding(() => CopyOptionsState.keep_created ? CheckState.Checked : CheckState.Unchecked)
            }
        }
        CheckBox {
            objectName: "copyOptionsSecurity"
            width: 432
            height: Math.max(24, implicitHeight)
            text: qsTr("Permissions (who may open or change it)")
            state: CopyOptionsState.security ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => {
                CopyOptionsState.security = s === CheckState.Checked
                state = Qt.binding(() => CopyOptionsState.security ? CheckState.Checked : CheckState.Unchecked)
            }
        }
        CheckBox {
            objectName: "copyOptionsStreams"
            width: 432
            height: Math.max(24, implicitHeight)
            text: qsTr("Alternate data streams (such as where a download came from)")
            state: CopyOptionsState.streams ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => {
                CopyOptionsState.streams = s === CheckState.Checked
                state = Qt.binding(() => CopyOptionsState.streams ? CheckState.Checked : CheckState.Unchecked)
            }
        }
    }

    footer_end: [
        Button {
            objectName: "copyOptionsCancel"
            text: qsTr("Cancel")
            onClicked: CopyOptionsState.accept(false)
        },
        Button {
            objectName: "copyOptionsOk"
            text: CopyOptionsState.ok_text
            style: ButtonStyle.Accent
            onClicked: CopyOptionsState.accept(true)
        }
    ]
}
