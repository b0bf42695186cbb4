import QtQuick
import Orvanel.Ui

// A round accent swatch; the current accent (its text exactly) has a 2-px ring.
Rectangle {
    id: root
    property string hex: ""
    property string name: ""
    property color colour: "transparent"
    readonly property bool current: CustomizeState.look_accent_text === hex
    width: 22
    height: 22
    radius: 11
    color: colour
    border.width: current ? 2 : 1
    border.color: current ? (Theme.dark ? "#ffffff" : "#1a1a1a") : (Theme.dark ? "#333333" : "#e5e5e5")
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Accent %1").arg(name)
    Accessible.onPressAction: CustomizeState.look_accent_chosen(hex)
    MouseArea {
        anchors.fill: parent
        onClicked: CustomizeState.look_accent_chosen(root.hex)
    }
}
