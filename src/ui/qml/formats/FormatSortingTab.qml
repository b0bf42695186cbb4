import QtQuick
import Orvanel.Ui

// The Sorting page of the folder-format dialog: the sort column, chosen from
// the window's menu under the field, the reversed order and where folders go.
Column {
    id: root
    property Item dialog: null
    readonly property real content_width: dialog ? dialog.content_width : 0
    width: content_width
    spacing: 8

    HintText {
        width: root.content_width
        text: qsTr("Sort by")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    FormField {
        id: sortField
        objectName: "formatSortField"
        width: Math.max(120, root.content_width)
        height: 32
        label: qsTr("Sort by")
        value: MainWindow.format_sort_label
        onClicked: {
            const at = sortField.mapToItem(null, 0, sortField.height)
            MainWindow.format_dialog_open_sort_menu(at.x, at.y)
        }
    }
    CheckBox {
        objectName: "formatDescending"
        width: root.content_width
        height: Math.max(24, implicitHeight)
        text: qsTr("Reverse order")
        state: MainWindow.format_descending ? CheckState.Checked : CheckState.Unchecked
        onToggled: s => {
            MainWindow.format_dialog_set_descending(s === CheckState.Checked)
            state = Qt.binding(() => MainWindow.format_descending ? CheckState.Checked : CheckState.Unchecked)
        }
    }
    HintText {
        width: root.content_width
        text: qsTr("Folders")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Row {
        objectName: "formatPlacements"
        spacing: 4
        height: 32
        Repeater {
            model: [qsTr("Before files"), qsTr("After files"), qsTr("Mixed with files")]
            FolderPlacementButton {
                objectName: "formatPlacement" + index
                text: modelData
                placement: index
            }
        }
    }
}
