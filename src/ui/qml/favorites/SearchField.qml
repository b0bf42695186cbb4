import QtQuick
import Orvanel.Ui

// The open search box: it takes the keyboard at once; Enter closes it and
// looks for the text in the folder shown, Escape closes it.
Item {
    id: root
    width: 220
    height: 36

    TextField {
        id: field
        objectName: "searchText"
        y: (root.height - Theme.control_height) / 2
        width: root.width
        show_icon: true
        icon: 14
        accessible_label: qsTr("Search this folder")
        placeholder: qsTr("Name, or part of one; Enter finds")
        error_line: false
        onAccepted: t => {
            const typed = t
            MainWindow.search_box_shown = false
            MainWindow.find_here(typed)
        }
        onEscape_pressed: {
            MainWindow.search_box_shown = false
            MainWindow.search_cancelled()
        }
    }
    Component.onCompleted: field.input.forceActiveFocus(Qt.OtherFocusReason)
    // Asked for again while open: the keyboard comes back with the text selected.
    Connections {
        target: MainWindow
        function onSearch_box_serialChanged() { field.focus_and_select_all() }
    }
}
