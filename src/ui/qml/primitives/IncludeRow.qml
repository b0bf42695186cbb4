import QtQuick
import Orvanel.Ui

// The include toggle at the start of a list row: shows `checked` and raises
// clicked(); the parent flips its row's flag. It takes the focus only where
// the row asks (`takes_focus`): then Tab reaches it, Space flips it and the
// focus ring shows on it.
Rectangle {
    id: root
    property bool checked: false
    property string label: qsTr("Include this one")
    property bool takes_focus: false
    signal clicked()

    activeFocusOnTab: takes_focus
    Keys.onSpacePressed: event => {
        root.clicked()
        event.accepted = true
    }

    implicitWidth: 20
    implicitHeight: 20
    width: 20
    height: 20
    radius: Theme.radius
    border.width: checked ? 0 : 1
    border.color: Theme.border_strong
    color: checked ? (area.containsMouse ? Theme.accent_hover : Theme.accent)
                   : (area.containsMouse ? Theme.surface_hover : Theme.surface)

    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: root.clicked()
    Accessible.onToggleAction: root.clicked()

    Loader {
        active: root.checked
        x: 2
        y: 2
        sourceComponent: Icon {
            width: 16
            height: 16
            kind: 9
            stroke_width: 1.75
            color: Theme.text_on_accent
        }
    }

    Loader {
        anchors.fill: parent
        active: root.activeFocus
        sourceComponent: FocusRing {}
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
