import QtQuick
import Orvanel.Ui

// "{0} hidden" in a display's status strip, with a bubble naming the hidden
// items while the pointer rests on it.
Item {
    id: root
    property int count: 0
    property string names: ""
    readonly property string label: qsTr("%1 hidden").arg(count)

    width: label_text.implicitWidth
    height: Theme.size_24
    Accessible.role: Accessible.StaticText
    Accessible.name: label
    Accessible.description: names

    Text {
        id: label_text
        x: (root.width - width) / 2
        y: (Theme.size_24 - height) / 2
        text: root.label
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_12
        color: Theme.accent_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    MouseArea {
        id: area
        width: root.width
        height: Theme.size_24
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
    Loader {
        active: area.containsMouse && root.names !== ""
        sourceComponent: HiddenItemsTip {
            text: root.names
        }
    }
}
