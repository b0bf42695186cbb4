import QtQuick
import Orvanel.Ui

// The message shown instead of the items: a 48-px icon, a title, a hint and,
// when there is one, an action button; the block centred in the panel.
Item {
    id: root
    property string title: ""
    property string hint: ""
    property string action_text: ""
    property bool error: false
    property int icon_kind: 18

    signal action()

    readonly property real natural_width: Math.max(48, title_text.implicitWidth, hint_measure.implicitWidth,
                                                   action_text !== "" ? button.implicitWidth : 0)
    readonly property real natural_height: column.implicitHeight
    implicitWidth: natural_width
    implicitHeight: natural_height

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Text {
        id: hint_measure
        visible: false
        text: root.hint
        textFormat: Text.PlainText
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
    }

    Column {
        id: column
        width: root.width
        y: Math.max(0, (root.height - implicitHeight) / 2)
        spacing: 8

        Item {
            width: root.width
            height: 48
            Icon {
                x: Math.max(root.width - 48, 0) / 2
                width: 48
                height: 48
                kind: root.icon_kind
                stroke_width: 1
                color: root.error ? Theme.error : Theme.text_secondary
            }
        }
        Text {
            id: title_text
            width: root.width
            text: root.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            font.weight: 600
            color: Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: root.width
            text: root.hint
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            color: Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            visible: root.action_text !== ""
            width: root.width
            height: visible ? 8 + button.height : 0
            Button {
                id: button
                objectName: "panel_button"
                x: Math.max(root.width - width, 0) / 2
                y: 8
                width: Math.max(Math.min(root.width, implicitWidth), 64)
                height: Math.max(implicitHeight, 32)
                text: root.action_text
                onClicked: root.action()
            }
        }
    }
}
