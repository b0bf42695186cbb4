import QtQuick
import Orvanel.Ui

// A text option: its label and the text field, which takes the rest of the
// row. Every edit is staged without filling the page again, so the caret
// stays; Escape is the dialog's Cancel.
Item {
    id: root
    property int index: 0
    property string label: ""
    property string value_text: ""

    objectName: "preferencesText" + index
    height: 32

    Text {
        id: caption
        width: Math.min(implicitWidth, Math.max(0, root.width - 128))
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
    TextField {
        objectName: "preferencesTextField" + root.index
        x: caption.width + 8
        width: Math.max(120, root.width - x)
        height: 32
        error_line: false
        text: root.value_text
        accessible_label: root.label
        onEdited: t => PrefsState.edit(root.index, t)
        onEscape_pressed: PrefsState.save(0)
    }
}
