import QtQuick
import Orvanel.Ui

// The window's text prompt: a title, a label, an optional detail line, a text
// box (masked for a password; none for a yes-or-no question), an optional
// check box, the error of the last try and Cancel with the accepting button.
// Return accepts; Escape declines. For a question whose yes is dangerous
// (`keys_decline`) Return declines as well and only the button accepts. While the answer is being tried (until an
// error comes back or the prompt closes) the button shows it is busy.
DialogFrame {
    id: root
    objectName: "textPrompt"
    title: MainState.prompt_title
    panel_width: 420
    first_focus: boxHost.item
    // A question without a box starts on the answer Return gives.
    default_button: keys_decline ? cancelButton : okButton
    onDeclined: MainState.prompt_done(false)

    Keys.onReturnPressed: event => root.accept_by_key(event)
    Keys.onEnterPressed: event => root.accept_by_key(event)

    property bool waiting: false
    property bool keys_decline: false

    function accept() {
        if (waiting)
            return
        waiting = true
        MainState.prompt_done(true)
    }
    function accept_by_key(event) {
        event.accepted = true
        if (keys_decline)
            root.declined()
        else
            accept_from_keyboard()
    }
    // A menu the answer opens is one asked for from the keyboard.
    function accept_from_keyboard() {
        MenuByKey.run(() => root.accept())
    }

    Connections {
        target: MainState
        function onPrompt_errorChanged() {
            if (MainState.prompt_error !== "")
                root.waiting = false
        }
    }

    Column {
        x: 24
        y: 24
        width: 372
        spacing: 8
        bottomPadding: 16

        Text {
            objectName: "promptTitle"
            width: parent.width
            text: MainState.prompt_title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "promptLabel"
            width: parent.width
            visible: text !== ""
            text: MainState.prompt_label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.text
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        HintText {
            objectName: "promptDetail"
            width: parent.width
            visible: text !== ""
            wrapMode: Text.Wrap
            text: MainState.prompt_detail
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            id: boxHost
            active: !MainState.prompt_confirm_only
            visible: active
            width: parent.width
            sourceComponent: TextField {
                objectName: "promptText"
                width: 372
                accessible_label: MainState.prompt_password ? qsTr("Password")
                    : MainState.prompt_field !== "" ? MainState.prompt_field : qsTr("Name")
                input_type: MainState.prompt_password ? TextInput.Password : TextInput.Normal
                text: MainState.prompt_text
                onEdited: t => MainState.prompt_text = t
                onAccepted: root.accept_from_keyboard()
                onEscape_pressed: MainState.prompt_done(false)
                Component.onCompleted: focus_and_select_all()
            }
        }
        Loader {
            active: MainState.prompt_check_label !== ""
            visible: active
            width: parent.width
            sourceComponent: CheckBox {
                objectName: "promptCheck"
                width: 372
                height: Math.max(24, implicitHeight)
                text: MainState.prompt_check_label
                state: MainState.prompt_remember ? CheckState.Checked : CheckState.Unchecked
                onToggled: s => {
                    MainState.prompt_remember = s === CheckState.Checked
                    state = Qt.binding(() => MainState.prompt_remember ? CheckState.Checked : CheckState.Unchecked)
                }
            }
        }
        Text {
            id: promptError
            objectName: "promptError"
            width: parent.width
            visible: text !== ""
            text: MainState.prompt_error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.error
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            // Spoken as it comes: the keyboard stays in the field.
            Accessible.ignored: true
            SpokenLine {
                text: promptError.text
            }
        }
    }
    footer_end: [
        Button {
            id: cancelButton
            objectName: "promptCancel"
            height: 32
            text: qsTr("Cancel")
            onClicked: MainState.prompt_done(false)
        },
        Button {
            id: okButton
            objectName: "promptOk"
            height: 32
            style: ButtonStyle.Accent
            busy: root.waiting
            enabled: !root.waiting
            text: MainState.prompt_ok_text
            onClicked: root.accept()
        }
    ]
}
