import QtQuick
import Orvanel.Ui

// A choice option: its label, and at the right the 200-px field of the
// chosen choice, which opens the menu of choices under itself.
Item {
    id: root
    property int index: 0
    property string label: ""
    property string value_text: ""

    objectName: "preferencesChoice" + index
    height: 32

    Text {
        width: Math.max(0, field.x - 8)
        height: root.height
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.dark ? "#ffffff" : "#1a1a1a"
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    FormField {
        id: field
        objectName: "preferencesChoiceField" + root.index
        x: root.width - 200
        width: 200
        height: 32
        label: root.label
        value: root.value_text
        onClicked: {
            const at = field.mapToItem(null, 0, field.height)
            PrefsState.choices_menu(root.index, at.x, at.y)
        }
    }
}
