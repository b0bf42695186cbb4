import QtQuick
import Orvanel.Ui

// A choice option: its label, and at the right the field of the chosen
// choice (200 px, wider for a longer choice, up to 60 % of the row), which
// opens the menu of choices under itself. A label longer than its room takes
// a second line.
Item {
    id: root
    property int index: 0
    property string label: ""
    property string value_text: ""

    objectName: "preferencesChoice" + index
    height: Math.max(32, labelText.implicitHeight + 8)

    Text {
        id: labelText
        width: Math.max(0, field.x - 8)
        height: root.height
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 2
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
        x: root.width - width
        y: (root.height - height) / 2
        width: Math.min(Math.max(200, implicitWidth), root.width * 0.6)
        height: 32
        label: root.label
        value: root.value_text
        onClicked: {
            const at = field.mapToItem(null, 0, field.height)
            PrefsState.choices_menu(root.index, at.x, at.y)
        }
    }
}
