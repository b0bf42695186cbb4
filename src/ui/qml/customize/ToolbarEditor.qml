import QtQuick
import Orvanel.Ui

// The Toolbars page: the toolbars (220 px), the chosen toolbar's items and
// the commands that can go on it; the last two share what is left equally.
Item {
    id: root
    objectName: "toolbarEditor"
    readonly property real items_min: Math.max(120, itemButtons.implicitWidth)
    readonly property real commands_min: Math.max(120 + 8 + commandsHeading.implicitWidth,
                                                  addButton.implicitWidth + 8 + 120)
    // The toolbars column is 220 px; a wider "put back" button under it
    // (a longer text in some languages) moves the other two right.
    readonly property real first_width: Math.max(220, resetButton.width)
    readonly property real min_width: first_width + 12 + items_min + 12 + commands_min
    // The least height at which nothing overlaps (each list at its least); the band scrolls below it.
    readonly property real min_height: Math.max(toolbarsHeading.height + 8 + 50 + 8 + toolbarButtons.height + 8
                                                + resetButton.height,
                                                itemsHeading.height + 8 + 50 + 8 + itemButtons.height,
                                                40 + 50 + 8 + footer.height)
    readonly property real share: Math.max(0, (width - first_width - 24) / 2)
    readonly property real items_width: Math.max(items_min, share)
    readonly property real commands_width: Math.max(commands_min, width - first_width - 24 - items_width)

    // The toolbars.
    Item {
        id: toolbarsColumn
        width: 220
        height: root.height
        SectionHeading {
            id: toolbarsHeading
            width: 220
            text: qsTr("Toolbars")
        }
        FramedList {
            id: toolbarsList
            objectName: "toolbarsList"
            y: toolbarsHeading.height + 8
            width: 220
            height: Math.max(50, toolbarButtons.y - 8 - y)
            model: CustomizeState.toolbars
            delegate: ToolbarListRow {
                width: ListView.view.width
                row_index: index
                name: model.name
                shown: model.shown
                selected: CustomizeState.toolbar_selected === index
            }
        }
        Row {
            id: toolbarButtons
            y: resetButton.y - 8 - height
            spacing: 4
            Button {
                objectName: "toolbarNew"
                text: qsTr("New…")
                compact: true
                onClicked: CustomizeState.toolbar_new()
            }
            Button {
                objectName: "toolbarRename"
                text: qsTr("Rename…")
                compact: true
                onClicked: CustomizeState.toolbar_rename()
            }
            Button {
                objectName: "toolbarDelete"
                text: qsTr("Delete")
                compact: true
                enabled: CustomizeState.toolbar_selected > 0
                onClicked: CustomizeState.toolbar_delete()
            }
        }
        Button {
            id: resetButton
            objectName: "toolbarReset"
            y: root.height - height
            width: Math.max(220, implicitWidth)
            text: qsTr("Put the Main toolbar back as it came")
            compact: true
            onClicked: CustomizeState.toolbar_reset()
        }
    }

    // The chosen toolbar's items.
    Item {
        id: itemsColumn
        x: root.first_width + 12
        width: root.items_width
        height: root.height
        SectionHeading {
            id: itemsHeading
            width: parent.width
            text: qsTr("On this toolbar")
        }
        FramedList {
            id: itemsList
            objectName: "toolbarItemsList"
            y: itemsHeading.height + 8
            width: parent.width
            height: Math.max(50, itemButtons.y - 8 - y)
            model: CustomizeState.toolbar_items
            delegate: ToolbarItemRow {
                width: ListView.view.width
                row_index: index
                label: model.label
                detail: model.detail
                kind: model.kind
                icon: model.icon
            }
        }
        Row {
            id: itemButtons
            y: root.height - height
            spacing: 4
            Button {
                objectName: "itemEarlier"
                show_icon: true
                icon: 3
                tooltip: qsTr("Earlier on the toolbar")
                compact: true
                enabled: CustomizeState.toolbar_position > 0
                onClicked: CustomizeState.toolbar_item_move(-1)
            }
            Button {
                objectName: "itemLater"
                show_icon: true
                icon: 6
                tooltip: qsTr("Later on the toolbar")
                compact: true
                enabled: CustomizeState.toolbar_position >= 0 && CustomizeState.toolbar_position < itemsList.count - 1
                onClicked: CustomizeState.toolbar_item_move(1)
            }
            Button {
                objectName: "itemRemove"
                text: qsTr("Remove")
                compact: true
                enabled: CustomizeState.toolbar_position >= 0
                onClicked: CustomizeState.toolbar_item_remove()
            }
            Button {
                objectName: "itemSeparator"
                text: qsTr("Separator")
                compact: true
                onClicked: CustomizeState.toolbar_insert_separator()
            }
            Button {
                objectName: "itemRoom"
                text: qsTr("Room")
                tooltip: qsTr("Room that pushes what follows to the far end")
                compact: true
                onClicked: CustomizeState.toolbar_insert_room()
            }
            Button {
                objectName: "itemMenuButton"
                text: qsTr("Menu button…")
                compact: true
                onClicked: CustomizeState.menu_button_new()
            }
        }
    }

    // The commands.
    Item {
        id: commandsColumn
        x: itemsColumn.x + root.items_width + 12
        width: root.commands_width
        height: root.height
        SectionHeading {
            id: commandsHeading
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Commands")
        }
        TextField {
            id: search
            objectName: "commandSearch"
            x: commandsHeading.implicitWidth + 8
            width: Math.max(120, parent.width - x)
            placeholder: qsTr("Find a command")
            accessible_label: qsTr("Find a command")
            text: CustomizeState.list_search
            error_line: false
            onEdited: value => {
                CustomizeState.list_search = value
                CustomizeState.commands_refresh_search()
            }
        }
        FramedList {
            id: commandsList
            objectName: "commandsList"
            y: 40
            width: parent.width
            height: Math.max(50, footer.y - 8 - y)
            model: CustomizeState.list_rows
            delegate: CustomizeListRow {
                width: ListView.view.width
                label: model.label
                detail: model.detail
                kind: model.kind
                icon: model.icon
                draggable: true
                selected: CustomizeState.list_selected === index
                accessible_label: qsTr("Command %1").arg(model.label)
                onClicked: CustomizeState.list_selected = index
                onDouble_clicked: {
                    CustomizeState.list_selected = index
                    CustomizeState.toolbar_insert_command()
                }
                onDrag_started: CustomizeState.command_drag_started(index)
            }
        }
        Item {
            id: footer
            y: root.height - height
            width: parent.width
            height: Math.max(hint.implicitHeight, addButton.height)
            HintText {
                id: hint
                width: Math.max(0, parent.width - addButton.width - 8)
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.WordWrap
                text: qsTr("Drag a command onto any toolbar, or onto a menu button to add it to the menu.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                id: addButton
                objectName: "commandAdd"
                x: parent.width - width
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Add to this toolbar")
                compact: true
                enabled: CustomizeState.list_selected >= 0
                onClicked: CustomizeState.toolbar_insert_command()
            }
        }
    }
}
