import QtQuick
import Orvanel.Ui

// The field over an item's name while it is renamed in place. It takes the
// focus, selects part of the name, reports every edit and, once per request
// (serial), how the request ended: 0 cancelled, 1 confirmed, 2 focus lost.
Rectangle {
    id: root
    // The request: RenameEditor {error, text, text_length, serial, select_mode,
    // select_length}; lengths and offsets in UTF-8 bytes.
    property var request
    property bool centered: false
    // F2 steps: 0 the name without its extension, 1 the whole text, 2 the extension.
    property int selection_step: 0
    property int last_serial: -1
    property bool typed: false
    readonly property string message: request ? request.error : ""
    readonly property string start_text: request ? request.text : ""

    signal rename_edited(string text)
    signal rename_finished(int code, string text)

    implicitWidth: 96
    height: 24
    radius: 4
    border.width: 1
    border.color: message === "" ? Theme.accent : Theme.error
    color: Theme.surface

    // Byte offsets of the request as positions of the field's text.
    function units(bytes) {
        return TextOffsets.utf16(input.text, bytes)
    }
    function select_step(step) {
        const end = root.request ? root.request.text_length : 0
        const stem = root.request ? root.request.select_length : 0
        if (step === 1)
            input.select(0, input.length)
        else if (step === 2)
            input.select(units(Math.min(stem + 1, end)), units(end))
        else
            input.select(0, units(stem))
    }
    function finish(code) {
        const serial = root.request ? root.request.serial : -1
        if (serial === root.last_serial)
            return
        root.last_serial = serial
        root.rename_finished(code, input.text)
    }

    // The request's text shows, with its first selection, until the user types.
    onStart_textChanged: {
        if (!typed) {
            input.text = start_text
            first_selection()
        }
    }
    function first_selection() {
        const mode = request ? request.select_mode : 0
        if (mode === 1) {
            selection_step = 1
            select_step(1)
        } else if (mode === 2) {
            selection_step = 2
            input.cursorPosition = units(request.text_length)
        } else {
            selection_step = 0
            select_step(0)
        }
    }

    TextInput {
        id: input
        objectName: "rename_input"
        x: 4
        width: root.width - 8
        height: 24
        text: root.start_text
        clip: true
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        color: Theme.text
        selectedTextColor: Theme.text_on_accent
        selectionColor: Theme.accent
        horizontalAlignment: root.centered ? TextInput.AlignHCenter : TextInput.AlignLeft
        verticalAlignment: TextInput.AlignVCenter
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: qsTranslate("FileList", "New name")
        Accessible.description: root.message

        onTextEdited: {
            root.typed = true
            root.rename_edited(text)
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                root.finish(2)
        }
        Keys.onPressed: event => {
            switch (event.key) {
            case Qt.Key_Escape:
                root.finish(0)
                break
            // Enter ends the editing here: the field would pass the key on
            // to the list, which opens the item.
            case Qt.Key_Return:
            case Qt.Key_Enter:
                root.finish(1)
                break
            case Qt.Key_F2:
                root.selection_step = (root.selection_step + 1) % 3
                root.select_step(root.selection_step)
                break
            case Qt.Key_Tab:
            case Qt.Key_Backtab:
                root.finish(1)
                break
            case Qt.Key_Up:
            case Qt.Key_Down:
            case Qt.Key_PageUp:
            case Qt.Key_PageDown:
                break
            default:
                event.accepted = false
                return
            }
            event.accepted = true
        }
    }

    // Keys the field leaves (an arrow at an end of the text, Ctrl with a key
    // it has no use for) stay with the editor: none reaches the list or the
    // tree below it. Keys with Alt go on to the window's menus.
    Keys.onPressed: event => {
        event.accepted = (event.modifiers & Qt.AltModifier) === 0
    }

    Loader {
        active: root.message !== ""
        sourceComponent: RenameMessageBubble {
            message: root.message
        }
    }

    // The selection before the keyboard: taking the keyboard can end the
    // editing (the field that loses it commits), which removes this editor.
    Component.onCompleted: {
        first_selection()
        input.forceActiveFocus()
    }
}
