import QtQuick
import Orvanel.Ui

// The File types page: the groups and the types the desktop knows on the
// left, with New group…, Delete group and Standard groups; on the right (440 px) the chosen
// entry, a group's types, and what it puts at the top of the item menu.
Item {
    id: root
    objectName: "fileTypesEditor"
    readonly property real right_width: 440
    readonly property real min_width: typesHeading.implicitWidth + 8 + 120 + 12 + right_width
    // The least height at which nothing overlaps (each list at its least); the band scrolls below it.
    readonly property real min_height: Math.max(40 + 50 + 8 + leftButtons.height,
                                                top.height + 8 + 50 + 8 + bottom.height)

    Item {
        id: left
        width: Math.max(0, root.width - root.right_width - 12)
        height: root.height
        SectionHeading {
            id: typesHeading
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Groups and types")
        }
        TextField {
            objectName: "typesSearch"
            x: typesHeading.implicitWidth + 8
            width: Math.max(120, parent.width - x)
            placeholder: qsTr("Find a type: jpg, or picture")
            accessible_label: qsTr("Find a file type")
            text: CustomizeState.types_search
            error_line: false
            onEdited: value => {
                CustomizeState.types_search = value
                CustomizeState.types_refresh()
            }
        }
        FramedList {
            objectName: "typesList"
            y: 40
            width: parent.width
            height: Math.max(50, leftButtons.y - 8 - y)
            model: CustomizeState.types
            delegate: FileTypeRow {
                width: ListView.view.width
                row_index: index
                label: model.label
                detail: model.detail
                kind: model.kind
                icon: model.icon
            }
        }
        Item {
            id: leftButtons
            y: root.height - height
            width: parent.width
            height: 24
            Row {
                spacing: 4
                Button {
                    objectName: "typeGroupNew"
                    text: qsTr("New group…")
                    compact: true
                    onClicked: CustomizeState.type_group_new()
                }
                Button {
                    objectName: "typeGroupDelete"
                    text: qsTr("Delete group")
                    compact: true
                    enabled: CustomizeState.types_flag
                    onClicked: CustomizeState.types_changed_delete_group()
                }
                Button {
                    objectName: "typeGroupsReset"
                    text: qsTr("Standard groups")
                    tooltip: qsTr("Put back the groups that come with Orvanel; your menu entries stay")
                    compact: true
                    enabled: CustomizeState.types_groups_own
                    onClicked: CustomizeState.types_changed_reset_groups()
                }
            }
            HintText {
                objectName: "typesCount"
                x: parent.width - width
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: CustomizeState.types_count_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Item {
        id: right
        x: root.width - root.right_width
        width: root.right_width
        height: root.height
        Column {
            id: top
            width: parent.width
            spacing: 8
            SectionHeading {
                objectName: "typesTitle"
                width: parent.width
                text: CustomizeState.types_title
            }
            Loader {
                width: parent.width
                active: CustomizeState.types_flag
                visible: active
                sourceComponent: GroupTypesEditor {}
            }
            HintText {
                text: qsTr("In its right-click menu, at the top:")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        FramedList {
            id: menus
            objectName: "typeMenuList"
            y: top.height + 8
            width: parent.width
            height: Math.max(50, bottom.y - 8 - y)
            model: CustomizeState.type_menus
            delegate: TypeMenuItemRow {
                width: 440
                row_index: index
                label: model.label
                detail: model.detail
                kind: model.kind
                icon: model.icon
            }
            HintText {
                visible: menus.count === 0
                anchors.centerIn: parent
                text: qsTr("Nothing of yours yet.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Column {
            id: bottom
            y: root.height - height
            width: parent.width
            spacing: 8
            Row {
                spacing: 4
                Button {
                    id: addButton
                    objectName: "typeMenuAdd"
                    text: qsTr("Add a command…")
                    compact: true
                    enabled: CustomizeState.group_selected >= 0
                    onClicked: {
                        const at = mapToItem(null, 0, height)
                        CustomizeState.menu_type_add_command(at.x, at.y)
                    }
                }
                Button {
                    objectName: "typeMenuRemove"
                    text: qsTr("Remove")
                    compact: true
                    enabled: CustomizeState.type_menu_selected >= 0
                    onClicked: CustomizeState.types_changed_remove_menu()
                }
            }
            HintText {
                objectName: "typeMenuText"
                width: parent.width
                visible: text !== ""
                wrapMode: Text.WordWrap
                text: CustomizeState.type_menu_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
