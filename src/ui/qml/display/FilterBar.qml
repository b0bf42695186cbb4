import QtQuick
import QtQuick.Layouts
import Orvanel.Ui

// The quick-filter row of a display: the search glyph, the box for name
// patterns, and the buttons for the patterns used before, folders, files,
// the kinds of file, the options, "Show all" and clearing. It keeps nothing
// of its own: it shows the display record and raises MainWindow callbacks
// with the display's index.
Rectangle {
    id: root
    property DisplayRow record: null
    property int display: 0
    // Called to hand the keyboard to the display's file list.
    property var focus_list: null

    objectName: "filter_bar"
    height: 40
    color: record && record.filter_active ? (Theme.dark ? "#3a3320" : "#fff7e0") : Theme.surface

    // Where a menu opens under a button: its left edge, its bottom edge.
    function menu_point(button) {
        return button.mapToItem(null, 0, button.height)
    }
    function history_menu() {
        const at = menu_point(history_button)
        MainWindow.open_filter_history_menu(root.display, at.x, at.y)
    }
    function leave_box() {
        MainWindow.remember_filter_pattern(root.display)
        if (root.focus_list)
            root.focus_list()
    }
    function take_focus() {
        field.input.forceActiveFocus()
    }

    Rectangle {
        objectName: "filter_bar_line"
        y: 39
        width: root.width
        height: 1
        color: Theme.dark ? "#333333" : "#e5e5e5"
    }

    RowLayout {
        x: 8
        y: 4
        width: Math.max(0, root.width - 16)
        height: 32
        spacing: 8

        Icon {
            objectName: "filter_glyph"
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            Layout.alignment: Qt.AlignTop
            kind: 14
            color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
        }
        TextField {
            id: field
            objectName: "filter_field"
            Layout.fillWidth: true
            Layout.minimumWidth: 120
            Layout.preferredHeight: 32
            text: root.record ? root.record.filter_text : ""
            error: root.record ? root.record.filter_error : ""
            error_line: false
            accessible_label: qsTr("Filter")
            placeholder: qsTr("Filter by name. * and ? match any text")
            // The pattern's error shows as the field's tip, as other tips do
            // after a rest, while the pointer is on the field or it has the keyboard.
            readonly property bool want_error_tip: error !== "" && (field_hover.hovered || input.activeFocus)
            property bool error_tip_shown: false
            function show_error_tip() {
                const at = field.mapToItem(null, 0, 0)
                error_tip_shown = true
                TooltipState.text = error
                TooltipState.x = at.x
                TooltipState.y = at.y + Theme.control_height + 4
                TooltipState.anchor_width = width
                TooltipState.visible = true
            }
            onWant_error_tipChanged: {
                if (!want_error_tip && error_tip_shown) {
                    error_tip_shown = false
                    TooltipState.visible = false
                }
            }
            onErrorChanged: if (error_tip_shown && error !== "") show_error_tip()
            Timer {
                interval: 600
                running: field.want_error_tip && !field.error_tip_shown
                onTriggered: field.show_error_tip()
            }
            HoverHandler { id: field_hover }
            onEdited: text => MainWindow.set_filter_text(root.display, text)
            onAccepted: root.leave_box()
            onEscape_pressed: MainWindow.clear_filter(root.display)
            onNavigation_key: event => {
                if (event.key === Qt.Key_Down) {
                    event.accepted = true
                    root.leave_box()
                } else if (event.key === Qt.Key_F4) {
                    event.accepted = true
                    MenuByKey.run(() => root.history_menu())
                }
            }
        }
        Button {
            id: history_button
            objectName: "filter_history_button"
            style: ButtonStyle.Subtle
            compact: true
            show_icon: true
            icon: 6
            tooltip: qsTr("Patterns used before (F4)")
            Layout.preferredHeight: 32
            onClicked: root.history_menu()
        }
        Button {
            objectName: "filter_folders_button"
            style: ButtonStyle.Subtle
            compact: true
            checkable: true
            checked: root.record !== null && !root.record.hide_folders
            text: root.record ? root.record.folders_text : ""
            tooltip: qsTr("Show or hide folders")
            Layout.preferredHeight: 32
            onClicked: MainWindow.toggle_filter_kind(root.display, false)
        }
        Button {
            objectName: "filter_files_button"
            style: ButtonStyle.Subtle
            compact: true
            checkable: true
            checked: root.record !== null && !root.record.hide_files
            text: root.record ? root.record.files_text : ""
            tooltip: qsTr("Show or hide files")
            Layout.preferredHeight: 32
            onClicked: MainWindow.toggle_filter_kind(root.display, true)
        }
        Button {
            id: types_button
            objectName: "filter_types_button"
            style: ButtonStyle.Subtle
            compact: true
            text: qsTr("Types")
            tooltip: qsTr("Show only some kinds of file (Shift+F5)")
            Layout.preferredHeight: 32
            onClicked: {
                const at = root.menu_point(types_button)
                MainWindow.open_types_menu(root.display, at.x, at.y)
            }
        }
        Button {
            id: options_button
            objectName: "filter_options_button"
            style: ButtonStyle.Subtle
            compact: true
            show_icon: true
            icon: 23
            tooltip: qsTr("Filter options: regular expressions, any of the words, whole names, accents")
            Layout.preferredHeight: 32
            onClicked: {
                const at = root.menu_point(options_button)
                MainWindow.open_filter_options_menu(at.x, at.y)
            }
        }
        Button {
            objectName: "filter_show_all_button"
            style: ButtonStyle.Subtle
            compact: true
            checkable: true
            checked: root.record !== null && root.record.show_all
            text: qsTr("Show all")
            tooltip: qsTr("Set every filter aside for now, hidden items too")
            Layout.preferredHeight: 32
            onClicked: MainWindow.toggle_show_all(root.display)
        }
        Button {
            objectName: "filter_clear_button"
            style: ButtonStyle.Subtle
            compact: true
            show_icon: true
            icon: 11
            tooltip: qsTr("Clear the filter (Esc)")
            Layout.preferredHeight: 32
            onClicked: MainWindow.clear_filter(root.display)
        }
    }
}
