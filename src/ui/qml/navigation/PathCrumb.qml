import QtQuick
import Orvanel.Ui

// One step of the path bar: the folder's name in a rounded box and, unless it
// is the last step, the chevron that asks for the folders inside it. Crumbs
// past the folder shown (the remembered deeper path) are drawn dimmer.
Item {
    id: root
    property string label: ""
    property int crumb_index: 0  // its place in the bar (the delegate's own index shadows a property of that name)
    property int display: 0
    property bool dimmed: false
    property bool drop_target: false
    property bool show_chevron: false
    // The drop probe's tag.
    readonly property int probe_kind: 5
    property alias probe_display: root.display
    property alias probe_index: root.crumb_index

    signal clicked()
    signal context_menu(real x, real y)
    signal folders_menu(real x, real y)
    signal pointer_moved()

    readonly property real name_width: name.implicitWidth
    implicitWidth: name_width + 12 + (show_chevron ? 20 : 0)
    implicitHeight: 32

    Rectangle {
        id: box
        objectName: "crumb_name"
        y: 4
        width: root.name_width + 12
        height: 24
        radius: 4
        color: name_area.pressed ? Theme.surface_pressed : name_area.containsMouse ? Theme.fill_hover : "transparent"
        border.width: root.drop_target ? 1 : 0
        border.color: Theme.accent
        Accessible.role: Accessible.Button
        Accessible.name: root.label
        Accessible.onPressAction: root.clicked()
        Text {
            id: name
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_14
            font.weight: root.drop_target ? 600 : 400
            color: root.dimmed ? Theme.text_secondary : Theme.text
        }
        MouseArea {
            id: name_area
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPressed: mouse => {
                if (mouse.button === Qt.RightButton) {
                    const at = mapToItem(null, mouse.x, mouse.y)
                    root.context_menu(at.x, at.y)
                }
            }
            onClicked: mouse => {
                if (mouse.button === Qt.LeftButton)
                    root.clicked()
            }
            onPositionChanged: root.pointer_moved()
        }
    }
    // The chevron (PathCrumbChevron), by its file, made only while shown: a
    // Loader and its component in every crumb weighed more than the part.
    property Item chevron: null
    onShow_chevronChanged: {
        if (show_chevron && !chevron) {
            chevron = Qt.createComponent("PathCrumbChevron.qml").createObject(root, { crumb: root })
        } else if (!show_chevron && chevron) {
            chevron.visible = false
            chevron.destroy()
            chevron = null
        }
    }
}
