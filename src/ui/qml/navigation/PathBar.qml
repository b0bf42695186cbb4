import QtQuick
import Orvanel.Ui

// The location of a display as crumbs in a framed 32-px bar. Crumbs wider
// than the bar are pushed out at the left, where a button lists every level;
// a click beside the crumbs asks to type the path.
Item {
    id: root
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

    height: 32
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Path")

    Rectangle {
        objectName: "path_bar_frame"
        width: root.width
        height: 32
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
            Repeater {
                model: root.crumbs
                delegate: PathCrumb {
                    required property int index
                    required property string modelData
                    objectName: "crumb" + index
                    label: modelData
                    display: root.display
                    crumb_index: index
                    dimmed: index > root.current_index
                    drop_target: index === root.drop_index
                    show_chevron: index < root.count - 1 || drop_target
                    // A crumb pushed under the "Folders above" button shows nothing of itself.
                    readonly property bool pushed_out: root.overflow && x + crumb_row.x < 28
                    onPushed_outChanged: {
                        opacity = pushed_out ? 0 : 1
                        enabled = !pushed_out
                    }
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
}
