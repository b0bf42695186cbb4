import QtQuick
import Orvanel.Ui

// One tab of a display's tab row: its title, a lock mark or a close button,
// the active tab raised in the surface colour. A press and a move of more
// than 8 px starts dragging it; the drag reports the pointer in window
// coordinates and ends with a drop.
Rectangle {
    id: root
    property string title: ""
    property bool locked: false
    property bool active: false
    property bool insert_before: false
    property int display: 0
    property int tab_index: 0  // its place in the row (the delegate's own index shadows a property of that name)
    // The drop probe's tag.
    readonly property int probe_kind: 3
    property alias probe_display: root.display
    property alias probe_index: root.tab_index

    signal activated()
    signal close_requested()
    signal menu_requested(real x, real y)
    signal drag_moved(real x, real y)
    signal drag_finished()

    implicitWidth: Math.max(96, Math.min(240, label.implicitWidth + 16 + 28))
    height: 32
    radius: 6
    color: active ? Theme.surface : area.containsMouse ? Theme.fill_hover : "transparent"
    border.width: active ? 1 : 0
    border.color: Theme.border
    Accessible.role: Accessible.PageTab
    Accessible.name: locked ? qsTr("%1, locked").arg(title) : title
    Accessible.selectable: true
    Accessible.selected: active
    Accessible.onPressAction: root.activated()

    Rectangle {
        visible: root.insert_before
        x: -2
        width: 2
        height: 32
        color: Theme.accent
    }
    Text {
        id: label
        x: 10
        width: root.width - 10 - 28
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        elide: Text.ElideRight
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        font.weight: root.active ? 600 : 400
        color: root.active ? Theme.text : Theme.text_secondary
    }

    property bool dragging: false
    property point press_at: Qt.point(0, 0)
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.MiddleButton | Qt.RightButton
        onPressed: mouse => {
            root.press_at = mapToItem(null, mouse.x, mouse.y)
            root.dragging = false
            if (mouse.button === Qt.RightButton) {
                root.menu_requested(root.press_at.x, root.press_at.y)
            }
        }
        onPositionChanged: mouse => {
            if (!(pressedButtons & Qt.LeftButton))
                return
            const at = mapToItem(null, mouse.x, mouse.y)
            if (!root.dragging && Math.hypot(at.x - root.press_at.x, at.y - root.press_at.y) > 8)
                root.dragging = true
            if (root.dragging)
                root.drag_moved(at.x, at.y)
        }
        onReleased: mouse => {
            if (root.dragging) {
                root.dragging = false
                root.drag_finished()
            } else if (mouse.button === Qt.LeftButton) {
                root.activated()
            } else if (mouse.button === Qt.MiddleButton && !root.locked) {
                root.close_requested()
            }
        }
        onCanceled: root.dragging = false
    }
    // The close button, or the lock of a locked tab.
    Rectangle {
        objectName: "tab_close"
        x: root.width - 26
        y: 6
        width: 20
        height: 20
        radius: 4
        color: close_area.containsMouse && !root.locked ? Theme.fill_hover : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Close tab")
        Accessible.onPressAction: if (!root.locked) root.close_requested()
        Icon {
            x: 4
            y: 4
            width: 12
            height: 12
            kind: root.locked ? 13 : 11
            color: Theme.text_secondary
            visible: root.locked || root.active || area.containsMouse || close_area.containsMouse
        }
        MouseArea {
            id: close_area
            width: 20
            height: 20
            hoverEnabled: true
            onClicked: if (!root.locked) root.close_requested()
        }
    }
}
