import QtQuick
import Orvanel.Ui

// A 32 x 32 button of a display's toolbar drawing one glyph; a disabled one
// raises nothing. Right clicks are reported with the pointer in window
// coordinates.
Rectangle {
    id: root
    property int icon: 0
    property string tooltip: ""
    signal clicked()
    signal right_clicked(real x, real y)

    width: 32
    height: 32
    radius: Theme.radius
    color: !enabled ? "transparent" : area.pressed ? Theme.surface_pressed
                                     : area.containsMouse ? Theme.fill_hover : "transparent"
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: MenuByKey.run(() => { if (enabled) root.clicked() })
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.clicked()
            event.accepted = true
        }
    }

    Icon {
        x: 8
        y: 8
        width: 16
        height: 16
        kind: root.icon
        color: root.enabled ? Theme.text : Theme.text_disabled
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                const at = mapToItem(null, mouse.x, mouse.y)
                root.right_clicked(at.x, at.y)
            } else {
                root.clicked()
            }
        }
    }
}
