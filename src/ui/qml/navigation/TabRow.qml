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
    // Tabs keep their width (the active one down to 96 px in a row too narrow
    // for it); when they don't all fit, the row slides so that the active tab
    // is whole, with the new-tab button after it when it is the last.
    readonly property Item active_item: tabs.count > 0 && root.record ? tabs.itemAt(root.record.active_tab) : null
    readonly property real shift: {
        if (!active_item || !root.record)
            return 0
        const last = root.record.active_tab === root.count - 1
        const wanted_end = active_item.x + active_item.width + (last ? 2 + new_tab.width : 0)
        return Math.max(0, Math.min(active_item.x, wanted_end - (root.width - 16)))
    }
    Row {
        objectName: "tab_strip"
        x: 8 - root.shift
        y: 4
        spacing: 2
        Repeater {
            id: tabs
            model: root.record ? root.record.tabs : null
            delegate: FolderTab {
                required property int index
                required property var model
                objectName: "tab" + index
                title: model.title
                locked: model.locked
                display: root.display
                tab_index: index
                active: root.record !== null && index === root.record.active_tab
                insert_before: root.dropping_here && MainState.tab_drop_index === index
                // The active tab gives up width beyond its 96 px to stay whole in a narrow row.
                width: active ? Math.max(96, Math.min(implicitWidth, root.width - 16 - 2 - new_tab.width)) : implicitWidth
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
                width: 32
                height: 32
                hoverEnabled: true
                onClicked: MainWindow.new_tab_requested(root.display)
            }
        }
    }
}
