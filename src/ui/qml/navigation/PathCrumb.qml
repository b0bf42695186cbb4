import QtQuick
import Orvanel.Ui

// One step of the path bar: the folder's name in a rounded box and, unless it
// is the last step, the chevron that asks for the folders inside it. Crumbs
// past the folder shown (the remembered deeper path) are drawn dimmer. The bar
// sets the flags below from its own state: the crumbs keep no bindings to it.
Item {
    id: root
    // The model's row and text: the bar's crumbs are made anew at each change
    // of the path, so the place stays.
    required property int index
    required property string modelData
    // The display's number, read once at the making (a display keeps it).
    property int display: 0
    // Set by mark().
    property bool dimmed: false
    property bool drop_target: false
    property bool show_chevron: false
    // The drop probe's tag.
    readonly property int probe_kind: 5
    property alias probe_display: root.display
    property alias probe_index: root.index

    signal clicked()
    signal context_menu(real x, real y)
    signal folders_menu(real x, real y)
    signal pointer_moved()

    implicitWidth: box.width + (show_chevron ? 20 : 0)
    implicitHeight: 32

    // The flags as the bar gives them: the drop target's name bold in a frame;
    // the chevron (PathCrumbChevron), by its file, made only while shown (a
    // Loader and its component in every crumb weighed more than the part).
    property Item chevron: null
    function mark(dim, target, chevron_shown) {
        dimmed = dim
        if (target !== drop_target) {
            drop_target = target
            box.border.width = target ? 1 : 0
            name.font.weight = target ? 600 : 400
        }
        show_chevron = chevron_shown
        if (chevron_shown && !chevron) {
            chevron = Qt.createComponent("PathCrumbChevron.qml").createObject(root, { crumb: root })
        } else if (!chevron_shown && chevron) {
            chevron.visible = false
            chevron.destroy()
            chevron = null
        }
    }

    Rectangle {
        id: box
        objectName: "crumb_name"
        y: 4
        width: name.implicitWidth + 12
        height: 24
        radius: 4
        color: name_area.pressed ? Theme.surface_pressed : name_area.containsMouse ? Theme.fill_hover : "transparent"
        border.width: 0
        border.color: Theme.accent
        Accessible.role: Accessible.Button
        Accessible.name: root.modelData
        Accessible.onPressAction: root.clicked()
        Text {
            id: name
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            text: root.modelData
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_14
            color: root.dimmed ? Theme.text_secondary : Theme.text
        }
        MouseArea {
            id: name_area
            width: box.width
            height: 24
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
}
