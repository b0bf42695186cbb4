import QtQuick
import Orvanel.Ui

// The window's confirmation: a title, a message, the names concerned, an
// optional check box and two buttons (delete, recycle, wipe, item by item,
// continuing as administrator). Escape declines. Return and Space confirm,
// except while the question is about a permanent deletion: then only the
// danger button deletes.
DialogFrame {
    id: root
    objectName: "promptDialog"
    title: MainWindow.confirm_title
    panel_width: 460
    onDeclined: MainWindow.answer_delete_confirmation(false)
    // A permanent deletion has no answer by Return or Space on the card:
    // only the danger button deletes, and it has the keyboard as the card
    // opens (as the system's own question has it on its Yes).
    default_button: MainWindow.confirm_permanent ? null : okButton
    first_focus: MainWindow.confirm_permanent ? okButton : null

    Keys.onReturnPressed: event => root.confirm_by_key(event)
    Keys.onEnterPressed: event => root.confirm_by_key(event)
    Keys.onSpacePressed: event => root.confirm_by_key(event)

    function confirm_by_key(event) {
        event.accepted = true
        if (!MainWindow.confirm_permanent)
            MainWindow.answer_delete_confirmation(true)
    }

    Column {
        x: 24
        y: 24
        width: 412
        spacing: 8
        bottomPadding: 16

        Text {
            objectName: "promptTitle"
            width: parent.width
            text: MainWindow.confirm_title
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "promptMessage"
            width: parent.width
            text: MainWindow.confirm_message
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Column {
            objectName: "promptItems"
            visible: names.count > 0
            width: parent.width
            spacing: 4
            Repeater {
                id: names
                model: MainWindow.confirm_items
                delegate: Text {
                    required property string modelData
                    width: 412
                    text: modelData
                    elide: Text.ElideRight
                    color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
                    font.pixelSize: Theme.scaled_12
                    font.family: Theme.text_font
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        Loader {
            active: MainWindow.confirm_check_text !== ""
            visible: active
            width: parent.width
            sourceComponent: CheckBox {
                objectName: "promptCheck"
                width: 412
                text: MainWindow.confirm_check_text
                state: MainWindow.confirm_remember ? CheckState.Checked : CheckState.Unchecked
                onToggled: s => MainWindow.confirm_remember = s === CheckState.Checked
            }
        }
    }
    footer_end: [
        Button {
            id: cancelButton
            objectName: "promptCancel"
            text: MainWindow.confirm_cancel_text
            onClicked: MainWindow.answer_delete_confirmation(false)
        },
        Button {
            id: okButton
            objectName: "promptOk"
            text: MainWindow.confirm_ok_text !== "" ? MainWindow.confirm_ok_text : qsTr("OK")
            style: MainWindow.confirm_permanent ? ButtonStyle.Danger : ButtonStyle.Accent
            onClicked: MainWindow.answer_delete_confirmation(true)
        }
    ]
}
