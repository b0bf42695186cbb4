import QtQuick
import Orvanel.Ui

// An option's description under its editor; a yes/no option's starts under
// the check box's label.
Item {
    id: root
    property alias text: hint.text
    property real indent: 0
    objectName: "preferencesDescription"
    height: hint.implicitHeight

    HintText {
        id: hint
        x: root.indent
        width: Math.max(0, root.width - root.indent)
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
