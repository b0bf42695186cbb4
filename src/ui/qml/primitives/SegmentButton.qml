import QtQuick
import Orvanel.Ui

// One button of a segmented choice; the parent decides which is checked.
// Tab reaches each one, Space or Return clicks it; the focus ring shows on it.
Rectangle {
    id: root
    property string text: ""
    property bool checked: false
    signal clicked()

    activeFocusOnTab: enabled && visible
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
            root.clicked()
            event.accepted = true
        }
    }

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 28
    width: implicitWidth
    height: 28
    radius: Theme.radius
    border.width: checked ? 1 : 0
    border.color: Theme.border
    color: checked ? Theme.surface : area.containsMouse ? Theme.fill_hover : "transparent"

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: root.clicked()

    Text {
        id: label
        x: (root.width - width) / 2
        y: (28 - height) / 2
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        font.weight: root.checked ? 600 : 400
        color: root.checked ? Theme.text : Theme.text_secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: root.text
    }

    Loader {
        anchors.fill: parent
        active: root.activeFocus
        sourceComponent: FocusRing {}
    }
    MouseArea {
        id: area
        x: 0
        y: 0
        width: root.width
        height: 28
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
