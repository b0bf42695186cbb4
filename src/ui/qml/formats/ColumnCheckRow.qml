import QtQuick
import Orvanel.Ui

// A column of the every-column list: its check box, ticked while the format
// shows the column; Name's can't be changed. A toggle only reports the row:
// the application's refresh decides what the box shows. Drawn as the
// CheckBox primitive draws an unlabelled box with its label, in a few items
// and without its colour animation: the list makes dozens of these at once
// when a search widens.
MouseArea {
    id: root
    property int row_index: -1
    property string label: ""
    property bool shown: false
    property bool fixed: false
    height: 28
    enabled: !fixed
    hoverEnabled: true
    activeFocusOnTab: true

    function toggle() {
        if (enabled)
            MainWindow.format_dialog_toggle_extra_column(row_index)
    }

    onClicked: toggle()
    Keys.onPressed: event => {
        if (KeyText.of(event.key, event.text, event.modifiers) === " ") {
            toggle()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: shown
    Accessible.onPressAction: toggle()
    Accessible.onToggleAction: toggle()

    Rectangle {
        x: 8
        y: (root.height - 20) / 2
        width: 20
        height: 20
        radius: Theme.radius
        border.width: root.shown ? 0 : 1
        border.color: root.enabled ? Theme.border_strong : Theme.border_disabled
        color: !root.enabled ? (root.shown ? Theme.text_disabled : "transparent")
             : root.shown ? (root.pressed ? Theme.accent_pressed : root.containsMouse ? Theme.accent_hover : Theme.accent)
             : root.containsMouse ? Theme.surface_hover : Theme.surface

        Icon {
            visible: root.shown
            x: 2
            y: 2
            width: 16
            height: 16
            kind: 9
            stroke_width: 1.75
            color: Theme.text_on_accent
        }
        Loader {
            active: root.activeFocus
            width: 20
            height: 20
            sourceComponent: OutlinedBox {}
        }
    }
    Text {
        x: 36
        y: (root.height - height) / 2
        width: Math.max(0, root.width - 44)
        height: Math.max(24, implicitHeight)
        text: root.label
        textFormat: Text.PlainText
        // A label longer than the width it is given goes on to more lines.
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        color: root.enabled ? Theme.text : Theme.text_disabled
    }
}
