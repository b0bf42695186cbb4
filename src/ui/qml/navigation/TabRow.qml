import QtQuick
import Orvanel.Ui

// A display's tab row: one FolderTab per tab, then "+" for a new tab on the
// active folder. While a tab is dragged the slot it would drop into is
// marked; the row's free part stands for the slot after the last tab.
Item {
    id: root
    property DisplayRow record: null
    property int display: 0
    readonly property int count: record && record.tabs ? record.tabs.count : 0
    readonly property bool dropping_here: MainState.tab_drag_active && MainState.tab_drop_display === display

    // The free part of the row: a drop there goes after the last tab.
    Item {
        objectName: "tab_row_end"
        anchors.fill: parent
        readonly property int probe_kind: 3
        readonly property int probe_display: root.display
        readonly property int probe_index: root.count
    }
    Row {
        x: 8
        y: 4
        spacing: 2
        Repeater {
            model: root.record ? root.record.tabs : null
            delegate: FolderTab {
                required property int index
                required property var model
                objectName: "tab" + index
                title: model.title
                locked: model.locked
                display: root.display
                active: root.record !== null && index === root.record.active_tab
                insert_before: root.dropping_here && MainState.tab_drop_index === index
                width: implicitWidth
                onActivated: MainWindow.switch_tab(root.display, index)
                onClose_requested: MainWindow.close_tab(root.display, index)
                onMenu_requested: (x, y) => MainState.tab_menu(root.display, index, x, y)
                onDrag_moved: (x, y) => {
                    MainState.tab_drag_active = true
                    MainState.tab_drag_x = x
                    MainState.tab_drag_y = y
                }
                onDrag_finished: MainState.tab_dropped(root.display, index)
            }
        }
        Rectangle {
            id: new_tab
            objectName: "new_tab_button"
            width: 32
            height: 32
            radius: 6
            color: new_area.containsMouse ? Theme.fill_hover : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("New tab")
            Accessible.onPressAction: MainWindow.new_tab_requested(root.display)
            readonly property int probe_kind: 3
            readonly property int probe_display: root.display
            readonly property int probe_index: root.count
            Rectangle {
                objectName: "tab_end_mark"
                visible: root.dropping_here && MainState.tab_drop_index === root.count
                width: 2
                height: 32
                color: Theme.accent
            }
            Icon {
                x: 10
                y: 10
                width: 12
                height: 12
                kind: 12
                color: Theme.text_secondary
            }
            MouseArea {
                id: new_area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: MainWindow.new_tab_requested(root.display)
            }
        }
    }
}
