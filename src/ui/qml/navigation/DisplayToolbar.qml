import QtQuick
import Orvanel.Ui

// The navigation row of a display: Back, Forward, Up and Refresh, the
// location as crumbs or, while it is typed, the path box, and Recent folders.
Item {
    id: root
    property DisplayRow record: null
    property int display: 0
    readonly property bool editing: record !== null && record.address_editing
    readonly property real location_x: 144  // past the four 34-px steps of the buttons, 8 px in
    readonly property real location_width: Math.max(120, width - location_x - 2 - 32 - 8)

    function take_focus() {
        if (path_box.item)
            path_box.item.focus_and_select_all()
    }

    ToolbarIconButton {
        objectName: "back_button"
        x: 8
        y: 4
        icon: 1
        enabled: root.record !== null && root.record.can_back
        tooltip: qsTr("Back (Alt+Left). Right-click for history")
        onClicked: MainWindow.step_history(root.display, false, 1)
        onRight_clicked: (x, y) => MainWindow.history_menu(root.display, false, x, y)
    }
    ToolbarIconButton {
        objectName: "forward_button"
        x: 42
        y: 4
        icon: 2
        enabled: root.record !== null && root.record.can_forward
        tooltip: qsTr("Forward (Alt+Right). Right-click for history")
        onClicked: MainWindow.step_history_b(root.display, true, 1)
        onRight_clicked: (x, y) => MainWindow.history_menu(root.display, true, x, y)
    }
    ToolbarIconButton {
        objectName: "up_button"
        x: 76
        y: 4
        icon: 3
        enabled: root.record !== null && root.record.can_up
        tooltip: qsTr("Up one level (Alt+Up)")
        onClicked: MainWindow.go_up(root.display)
    }
    ToolbarIconButton {
        objectName: "refresh_button"
        x: 110
        y: 4
        icon: 0
        tooltip: qsTr("Refresh (F5)")
        onClicked: MainWindow.refresh_clicked(root.display)
    }
    Loader {
        objectName: "crumb_row"
        active: !root.editing
        x: root.location_x
        y: 4
        width: root.location_width
        height: 32
        sourceComponent: PathBar {
            display: root.display
            crumbs: root.record ? root.record.crumbs : null
            current_index: root.record ? root.record.current_crumb : -1
            drop_index: HitProbe.active && HitProbe.hit_b === 5 && HitProbe.hit_c === root.display ? HitProbe.hit_a : -1
            onCrumb_clicked: index => {
                MainWindow.activate_display(root.display)
                MainWindow.crumb_clicked(root.display, index)
            }
            onCrumb_context_menu: (index, x, y) => {
                MainWindow.activate_display(root.display)
                MainWindow.show_crumb_context_menu(root.display, index, x, y)
            }
            onCrumb_menu: (index, x, y) => {
                MainWindow.activate_display(root.display)
                MainWindow.open_crumb_menu(root.display, index, x, y)
            }
            onCrumb_probe: index => {
                if (!HitProbe.active)
                    return
                HitProbe.hit_b = 5
                HitProbe.hit_c = root.display
                HitProbe.hit_a = index
            }
            onLevels_menu: (x, y) => {
                MainWindow.activate_display(root.display)
                MainState.crumbs_menu(root.display, x, y)
            }
            onEdit_requested: {
                MainWindow.activate_display(root.display)
                MainWindow.path_edit_begin(root.display)
            }
        }
    }
    Loader {
        id: path_box
        objectName: "path_box"
        active: root.editing
        x: root.location_x
        y: 4
        width: root.location_width
        height: 32
        sourceComponent: TextField {
            id: path_field
            // Until the user types, the whole text is selected, so that typing
            // replaces it (the location may arrive after the box is made).
            property bool typed: false
            objectName: "path_field"
            width: root.location_width
            text: root.record ? root.record.address_text : ""
            placeholder: qsTr("Type a folder path, or %VARIABLE%")
            accessible_label: qsTr("Path")
            onTextChanged: {
                if (!typed && root.record && text === root.record.address_text)
                    focus_and_select_all()
            }
            onEdited: text => {
                path_field.typed = true
                MainWindow.path_text_changed(root.display, text)
            }
            onAccepted: text => MainWindow.path_submitted(root.display, text)
            // What had the keyboard before the box: Escape gives it back there.
            property Item came_from: null
            onEscape_pressed: {
                const back = came_from
                came_from = null
                MainWindow.path_edit_end(root.display)
                if (back)
                    Qt.callLater(() => {
                        if (back && back.visible && back.enabled)
                            back.forceActiveFocus(Qt.TabFocusReason)
                    })
            }
            onNavigation_key: event => {
                event.accepted = MainWindow.completion_key(root.display,
                    KeyText.of(event.key, event.text, event.modifiers))
            }
            Component.onCompleted: {
                const at = Window.activeFocusItem
                if (at && at !== Window.contentItem)
                    came_from = at
                focus_and_select_all()
            }
            Connections {
                target: input
                function onActiveFocusChanged() {
                    // Leaving the box ends the edit, unless the focus went to
                    // the completion list (which never takes it).
                    if (!input.activeFocus && root.editing)
                        MainWindow.path_edit_end(root.display)
                }
            }
        }
    }
    ToolbarIconButton {
        objectName: "recent_button"
        x: root.location_x + root.location_width + 2
        y: 4
        icon: 6
        tooltip: qsTr("Recent folders")
        onClicked: {
            MainWindow.activate_display(root.display)
            const at = mapToItem(null, 0, 32)
            MainState.recent_menu(root.display, at.x, at.y)
        }
    }
}
