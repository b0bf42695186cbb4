import QtQuick
import Orvanel.Ui

// The Filters page of the folder-format dialog: the names of the files to
// show and of the items to hide, sent at every keystroke, and hidden items.
// Escape in a field cancels the dialog.
Column {
    id: root
    property Item dialog: null
    readonly property real content_width: dialog ? dialog.content_width : 0
    width: content_width
    spacing: 8

    HintText {
        width: root.content_width
        text: qsTr("Show only files that match")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    TextField {
        objectName: "formatShowFiles"
        width: Math.max(120, root.content_width)
        error_line: false
        placeholder: qsTr("Every file. Example: *.jpg; *.png")
        text: MainWindow.format_show_types
        onEdited: t => MainWindow.format_dialog_set_show_files(t)
        onEscape_pressed: MainWindow.close_format_dialog(false)
    }
    HintText {
        width: root.content_width
        text: qsTr("Hide files and folders that match")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    TextField {
        objectName: "formatHideNames"
        width: Math.max(120, root.content_width)
        error_line: false
        placeholder: qsTr("Nothing. Example: *.tmp; ~$*")
        text: MainWindow.format_hide_names
        onEdited: t => MainWindow.format_dialog_set_hide(t)
        onEscape_pressed: MainWindow.close_format_dialog(false)
    }
    CheckBox {
        objectName: "formatShowHidden"
        width: root.content_width
        height: Math.max(24, implicitHeight)
        text: qsTr("Show hidden and system items")
        state: MainWindow.format_show_hidden ? CheckState.Checked : CheckState.Unchecked
        onToggled: s => {
            MainWindow.format_dialog_set_show_hidden(s === CheckState.Checked)
            state = Qt.binding(() => MainWindow.format_show_hidden ? CheckState.Checked : CheckState.Unchecked)
        }
    }
}
