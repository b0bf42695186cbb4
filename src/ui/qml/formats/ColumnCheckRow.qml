import QtQuick
import Orvanel.Ui

// A column of the every-column list: its check box, ticked while the format
// shows the column; Name's can't be changed. A toggle only reports the row:
// the application's refresh decides what the box shows.
Item {
    id: root
    property int row_index: -1
    property string label: ""
    property bool shown: false
    property bool fixed: false
    height: 28

    CheckBox {
        id: box
        x: 8
        width: Math.max(0, root.width - 16)
        height: Math.max(24, implicitHeight)
        y: (root.height - height) / 2
        text: root.label
        enabled: !root.fixed
        state: root.shown ? CheckState.Checked : CheckState.Unchecked
        onToggled: {
            MainWindow.format_dialog_toggle_extra_column(root.row_index)
            state = Qt.binding(() => root.shown ? CheckState.Checked : CheckState.Unchecked)
        }
    }
}
