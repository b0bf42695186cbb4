import QtQuick
import Orvanel.Ui

// The location of a display as crumbs in a framed 32-px bar. Crumbs wider
// than the bar are pushed out at the left, where a button lists every level;
// a click beside the crumbs asks to type the path.
Rectangle {
    id: root
    objectName: "path_bar_frame"
    property var crumbs: null
    property int current_index: -1
    property int drop_index: -1
    property int display: 0
    readonly property int count: crumbs ? crumbs.count : 0
    readonly property real row_width: crumb_row.implicitWidth + 8
    readonly property bool overflow: width < row_width

    signal crumb_clicked(int index)
    signal crumb_context_menu(int index, real x, real y)
    signal crumb_menu(int index, real x, real y)
    signal crumb_probe(int index)
    signal levels_menu(real x, real y)
    signal edit_requested()

    // The crumbs' flags, set here on each change rather than bound in every crumb.
    function mark(crumb) {
        const i = crumb.index
        crumb.mark(i > current_index, i === drop_index, i < count - 1 || i === drop_index)
    }
    function mark_all() {
        for (let i = 0; i < crumb_items.count; ++i) {
            const crumb = crumb_items.itemAt(i)
            if (crumb)
                mark(crumb)
        }
    }
    onCurrent_indexChanged: mark_all()
    onDrop_indexChanged: mark_all()
    onCountChanged: mark_all()
    function mark_pushed() {
        for (let i = 0; i < crumb_items.count; ++i) {
            const crumb = crumb_items.itemAt(i)
            if (!crumb)
                continue
            const pushed_out = overflow && crumb.x + crumb_row.x < 28
            crumb.opacity = pushed_out ? 0 : 1
            crumb.enabled = !pushed_out
        }
    }
    onOverflowChanged: mark_pushed()

    height: 32
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Path")

    // The frame.
    color: Theme.surface
    border.width: 1
    border.color: Theme.border_strong
    radius: 4
    clip: true

    MouseArea {
        objectName: "path_bar_background"
        anchors.fill: parent
        onClicked: root.edit_requested()
    }
    Row {
        id: crumb_row
        x: root.overflow ? root.width - root.row_width + 4 : 4
        // A crumb pushed under the "Folders above" button shows nothing of itself.
        onXChanged: root.mark_pushed()
        onPositioningComplete: root.mark_pushed()
        Repeater {
            id: crumb_items
            model: root.crumbs
            onItemAdded: (index, item) => {
                item.objectName = "crumb" + index
                item.display = root.display
                root.mark(item)
            }
            delegate: PathCrumb {
                onClicked: root.crumb_clicked(index)
                onContext_menu: (x, y) => root.crumb_context_menu(index, x, y)
                onFolders_menu: (x, y) => root.crumb_menu(index, x, y)
                onPointer_moved: root.crumb_probe(index)
            }
        }
    }
    Loader {
        active: root.overflow
        sourceComponent: Rectangle {
            objectName: "folders_above"
            width: 28
            height: 32
            color: Theme.surface
            radius: 4
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Folders above")
            Icon {
                x: 8
                y: 10
                width: 12
                height: 12
                kind: 8
                color: Theme.text_secondary
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    const at = mapToItem(null, 0, 32)
                    root.levels_menu(at.x, at.y)
                }
            }
        }
    }
}
