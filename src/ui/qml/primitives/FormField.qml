import QtQuick
import Orvanel.Ui

// The drop-down field of dialogs and panels: shows `value` with a chevron and
// raises clicked() on a click, F4, Space or Return; the parent opens its
// menu of choices and writes the new value back.
ControlBase {
    id: root
    property string label: ""
    property string value: ""
    readonly property bool focus_visible: visualFocus

    signal clicked()

    implicitWidth: 12 + valueText.implicitWidth + 8 + 16 + 8
    implicitHeight: Math.max(valueText.implicitHeight, 16)
    activeFocusOnTab: true
    hoverEnabled: true

    // The accessible element is this item over the whole control; it reports
    // the control's enabled flag and keyboard focus.
    Accessible.ignored: true

    AccessibleItem {
        anchors.fill: parent
        control: root
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.label
        // The value chosen, read with the field's name as it takes the keyboard.
        Accessible.description: root.value
        Accessible.onPressAction: MenuByKey.run(() => { if (root.enabled) root.clicked() })

        Rectangle {
            id: frame
            anchors.fill: parent
            radius: Theme.radius
            border.width: 1
            border.color: Theme.border
            color: !root.enabled ? Theme.surface_raised
                 : area.pressed ? Theme.surface_pressed
                 : area.containsMouse ? Theme.surface_hover : Theme.surface

            Text {
                id: valueText
                x: 12
                y: 0
                width: Math.max(0, root.width - 12 - 8 - 16 - 8)
                height: root.height
                text: root.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.scaled_14
                font.family: Theme.text_font
                color: root.enabled ? Theme.text : Theme.text_disabled
                Accessible.role: Accessible.StaticText
                Accessible.name: root.value
            }

            Icon {
                x: root.width - 8 - 16
                y: (root.height - 16) / 2
                width: 16
                height: 16
                kind: 6
                color: Theme.text_secondary
            }
        }
    }

    Loader {
        active: root.activeFocus && root.focus_visible
        width: root.width
        height: root.height
        // By its file: a component written out here would be made with every control.
        source: "OutlinedBox.qml"
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }

    Keys.onPressed: event => {
        const key = KeyText.of(event.key, event.text, event.modifiers)
        if (key === "\uF707" || key === " " || key === "\n") {
            // The menu of choices opens with a row lit, as menus asked for by keys do.
            MenuByKey.run(() => root.clicked())
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
}
