import QtQuick
import Orvanel.Ui

// The notice's 24-px dismiss button with its cross.
Rectangle {
    id: root
    property string label: qsTr("Dismiss")
    signal clicked()

    implicitWidth: 24
    implicitHeight: 24
    width: 24
    height: 24
    radius: Theme.radius
    color: area.containsMouse ? Theme.fill_hover : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.clicked()

    Icon {
        x: 6
        y: 6
        width: 12
        height: 12
        kind: 11
        color: Theme.text_secondary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
