import QtQuick
import Orvanel.Ui

// The Grouping page of the folder-format dialog: the grouping and the order
// of the groups, each chosen from the window's menu under its field.
Column {
    id: root
    property Item dialog: null
    readonly property real content_width: dialog ? dialog.content_width : 0
    width: content_width
    spacing: 8

    HintText {
        width: root.content_width
        text: qsTr("Group by")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    FormField {
        id: groupField
        objectName: "formatGroupField"
        width: Math.max(120, root.content_width)
        height: 32
        label: qsTr("Group by")
        value: MainWindow.format_group_label
        onClicked: {
            const at = groupField.mapToItem(null, 0, groupField.height)
            MainWindow.format_dialog_open_group_menu(at.x, at.y)
        }
    }
    HintText {
        width: root.content_width
        text: qsTr("Order of the groups")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    FormField {
        id: orderField
        objectName: "formatGroupOrderField"
        width: Math.max(120, root.content_width)
        height: 32
        label: qsTr("Order of the groups")
        value: MainWindow.format_group_order_label
        onClicked: {
            const at = orderField.mapToItem(null, 0, orderField.height)
            MainWindow.format_dialog_open_group_order_menu(at.x, at.y)
        }
    }
    HintText {
        width: root.content_width
        wrapMode: Text.WordWrap
        text: qsTr("Groups show in every view but List. Click a group's heading to fold it away.")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
