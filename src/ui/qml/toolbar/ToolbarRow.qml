import QtQuick
import QtQuick.Layouts
import Orvanel.Ui

// One shown toolbar: its items from the left across the window, 8 px in from
// each side and 4 px apart. When the window is too narrow for every label the
// row drops the labels that aren't kept (level 1), then all but the ones
// always shown (level 2); when even that doesn't fit, the items past the
// right end go behind "More buttons", and every item that goes or comes back
// is reported.
Item {
    id: row
    property int toolbar_index: 0
    property string name: ""
    property var items: null
    readonly property real needed_full: full.implicitWidth
    readonly property real needed_some: some.implicitWidth
    readonly property real needed_none: none.implicitWidth
    readonly property int fit_level: needed_full <= width ? 0 : needed_some <= width ? 1 : 2
    readonly property bool overflow: width < needed_none
    readonly property bool has_room: rooms.implicitWidth > 0
    objectName: "toolbarRow" + toolbar_index
    height: 44
    Accessible.role: Accessible.ToolBar
    Accessible.name: qsTr("Toolbar %1").arg(name)

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 4
        border.width: CustomizeState.open ? 1 : 0
        border.color: Theme.accent
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: mouse => {
            const at = mapToItem(null, mouse.x, mouse.y)
            MainWindow.show_toolbar_item_menu(row.toolbar_index, -1, at.x, at.y)
        }
    }

    // The widths at the three levels: laid out (a hidden row would leave its
    // items out) but never drawn.
    Row {
        id: full
        objectName: "measure_full"
        opacity: 0
        leftPadding: 8
        rightPadding: 8
        spacing: 4
        Repeater {
            model: row.items
            delegate: ToolbarMeasure { kind: model.kind; label: model.label; menu_arrow: model.has_menu }
        }
    }
    Row {
        id: some
        objectName: "measure_some"
        opacity: 0
        leftPadding: 8
        rightPadding: 8
        spacing: 4
        Repeater {
            model: row.items
            delegate: ToolbarMeasure {
                kind: model.kind
                label: model.label
                menu_arrow: model.has_menu
                show_label: model.labelled_when_compact || model.always_labelled || model.kind === 1
            }
        }
    }
    Row {
        id: none
        objectName: "measure_none"
        opacity: 0
        leftPadding: 8
        rightPadding: 8
        spacing: 4
        Repeater {
            model: row.items
            delegate: ToolbarMeasure {
                kind: model.kind
                label: model.label
                menu_arrow: model.has_menu
                show_label: model.always_labelled || model.kind === 1
            }
        }
    }

    // 1 px for each room of the row, nothing for the other items.
    Row {
        id: rooms
        objectName: "measure_rooms"
        opacity: 0
        Repeater {
            model: row.items
            delegate: Item { visible: model.kind === 3; width: 1; height: 1 }
        }
    }

    RowLayout {
        id: slots
        x: 8
        y: 4
        width: Math.max(0, row.width - 16)
        height: 40
        spacing: 4
        Repeater {
            model: row.items
            delegate: ToolbarSlot {
                toolbar_index: row.toolbar_index
                item_index: index
                fit_level: row.fit_level
                row_overflow: row.overflow
                row_width: row.width
                kind: model.kind
                label: model.label
                tooltip: model.tooltip
                icon: model.icon
                checkable: model.checkable
                checked: model.checked
                has_menu: model.has_menu
                item_enabled: model.enabled
                always_labelled: model.always_labelled
                labelled_when_compact: model.labelled_when_compact
            }
        }
        // Without a room the width the items leave stays past the last one:
        // the items keep their places from the left as the window changes.
        Item {
            visible: !row.has_room
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            implicitHeight: 40
        }
    }

    BarItem {
        objectName: "moreButtons"
        visible: row.overflow
        x: row.width - width - 8
        y: 4
        width: Math.max(implicitWidth, 32)
        height: 32
        icon: 17
        tooltip: qsTr("More buttons: the ones this window is too narrow for")
        onClicked: (x, y) => MainWindow.show_toolbar_menu(row.toolbar_index, x, y)
    }
}
