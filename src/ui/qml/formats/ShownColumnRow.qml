import QtQuick
import Orvanel.Ui

// A shown column of the Columns page, leftmost first: its name, then the
// buttons that move it one place left or right and the one that hides it.
// Name, always first, has all three disabled.
Item {
    id: root
    property int row_index: -1
    property string label: ""
    property bool can_move_left: false
    property bool can_move_right: false
    property bool fixed: false
    height: 28

    Row {
        x: 4
        width: root.width - 4
        height: root.height
        spacing: 2

        Text {
            width: Math.max(0, parent.width - leftButton.width - rightButton.width - hideButton.width - 3 * parent.spacing)
            height: root.height
            verticalAlignment: Text.AlignVCenter
            text: root.label
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            id: leftButton
            height: root.height
            compact: true
            show_icon: true
            icon: 7
            style: ButtonStyle.Subtle
            enabled: root.can_move_left
            tooltip: qsTr("Move %1 left").arg(root.label)
            onClicked: MainWindow.format_dialog_toggle_column_b(root.row_index, -1)
        }
        Button {
            id: rightButton
            height: root.height
            compact: true
            show_icon: true
            icon: 6
            style: ButtonStyle.Subtle
            enabled: root.can_move_right
            tooltip: qsTr("Move %1 right").arg(root.label)
            onClicked: MainWindow.format_dialog_toggle_column_b(root.row_index, 1)
        }
        Button {
            id: hideButton
            height: root.height
            compact: true
            show_icon: true
            icon: 11
            style: ButtonStyle.Subtle
            enabled: !root.fixed
            tooltip: qsTr("Hide %1").arg(root.label)
            onClicked: MainWindow.format_dialog_toggle_column(root.row_index)
        }
    }
}
