import QtQuick
import Orvanel.Ui

// The single-line text entry: a 32-px box with an optional glyph and prefix
// chip, a placeholder, a focus underline and an error line under the box.
// Escape is always consumed; Alt+letter goes to the window's menu keys first;
// Up, Down and F4 are offered to the parent.
ControlBase {
    id: root
    property alias text: input.text
    property string placeholder: ""
    property string accessible_label: ""
    property string error: ""
    // The error's line under the box (a field in a bar too low for it shows its error otherwise).
    property bool error_line: true
    property string prefix: ""
    property bool show_icon: false
    property int icon: 0
    property int input_type: TextInput.Normal
    readonly property alias input: input

    signal edited(string text)
    signal accepted(string text)
    signal escape_pressed()
    // The handler sets event.accepted to consume the key.
    signal navigation_key(var event)

    // Focus into the box with its whole text selected.
    function focus_and_select_all() {
        input.forceActiveFocus(Qt.OtherFocusReason)
        input.cursorPosition = 0
        input.moveCursorSelection(input.length, TextInput.SelectCharacters)
    }

    readonly property real chip_width: prefixLoader.item ? prefixLoader.item.width : 0
    readonly property real input_x: 8 + (show_icon ? 16 + 8 : 0) + (prefix !== "" ? chip_width + 8 : 0)

    // The inner input is the accessible element.
    Accessible.ignored: true
    implicitWidth: Math.max(input_x + 8, errorLoader.item ? errorLoader.item.implicitWidth : 0)
    implicitHeight: Theme.control_height + (errorLoader.item ? 4 + errorLoader.item.height : 0)

    Rectangle {
        id: box
        width: root.width
        height: Theme.control_height
        radius: Theme.radius
        border.width: 1
        border.color: root.enabled ? Theme.border_strong : Theme.border
        color: root.enabled ? Theme.surface : Theme.surface_raised
        clip: true

        Loader {
            active: root.show_icon
            x: 8
            y: (Theme.control_height - 16) / 2
            sourceComponent: Icon {
                width: 16
                height: 16
                kind: root.icon
                color: Theme.text_secondary
            }
        }

        Loader {
            id: prefixLoader
            active: root.prefix !== ""
            x: 8 + (root.show_icon ? 16 + 8 : 0)
            y: 6
            sourceComponent: Rectangle {
                width: chipText.implicitWidth + 12
                height: 20
                radius: Theme.radius
                color: Theme.selection
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: root.prefix
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.scaled_12
                    font.family: Theme.text_font
                    font.weight: 600
                    color: Theme.text
                }
            }
        }

        Loader {
            // Shown while the box is empty, also while it has the keyboard.
            active: root.text === "" && input.preeditText === ""
            x: root.input_x
            width: Math.max(0, root.width - root.input_x - 8)
            height: Theme.control_height
            sourceComponent: Text {
                text: root.placeholder
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.scaled_14
                font.family: Theme.text_font
                color: Theme.text_secondary
            }
        }

        TextInput {
            id: input
            x: root.input_x
            width: Math.max(0, root.width - root.input_x - 8)
            height: Theme.control_height
            verticalAlignment: TextInput.AlignVCenter
            horizontalAlignment: TextInput.AlignLeft
            readOnly: false
            enabled: root.enabled
            clip: true
            selectByMouse: true
            activeFocusOnTab: true
            echoMode: root.input_type
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            color: root.enabled ? Theme.text : Theme.text_disabled
            selectedTextColor: Theme.text
            selectionColor: Theme.selection

            // A masked input is hidden from assistive technology: it would give the
            // text away; the stand-in below speaks for it.
            Accessible.ignored: echoMode === TextInput.Password
            Accessible.role: Accessible.EditableText
            Accessible.name: root.accessible_label !== "" ? root.accessible_label : root.placeholder
            Accessible.description: root.error
            Accessible.passwordEdit: echoMode === TextInput.Password
            Accessible.editable: true

            onTextEdited: root.edited(text)
            onAccepted: root.accepted(text)

            Keys.onPressed: event => {
                const alt = (event.modifiers & Qt.AltModifier) !== 0
                const ctrl = (event.modifiers & Qt.ControlModifier) !== 0
                const key = KeyText.of(event.key, event.text, event.modifiers)
                if (alt && !ctrl && key !== "" && KeyInput.key_pressed(key)) {
                    event.accepted = true
                    return
                }
                if (key === "\u001B") {
                    root.escape_pressed()
                    event.accepted = true
                    return
                }
                if (key === "\uF700" || key === "\uF701" || key === "\uF707") {
                    event.accepted = false
                    root.navigation_key(event)
                    return
                }
                event.accepted = false
            }
        }

        // The masked input's stand-in; the toolkit keeps a password field's
        // Accessible name from assistive technology, so its name is the label.
        Loader {
            active: input.echoMode === TextInput.Password
            anchors.fill: input
            sourceComponent: AccessibleItem {
                control: input
                label: root.accessible_label !== "" ? root.accessible_label : root.placeholder
                Accessible.role: Accessible.EditableText
                Accessible.description: root.error
                Accessible.passwordEdit: true
                Accessible.editable: true
            }
        }

        Rectangle {
            id: underline
            readonly property real thickness: input.activeFocus || root.error !== "" ? 2 : 0
            x: 0
            width: box.width
            height: thickness
            y: Theme.control_height - height
            color: root.error !== "" ? Theme.error : Theme.accent
            Behavior on height {
                NumberAnimation {
                    duration: Theme.motion_fast
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0, 0, 0, 1, 1, 1]
                }
            }
        }
    }

    Loader {
        id: errorLoader
        active: root.error !== "" && root.error_line
        y: Theme.control_height + 4
        width: root.width
        sourceComponent: Text {
            width: root.width
            text: root.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            color: Theme.error
        }
    }
}
