import QtQuick
import Orvanel.Ui

// The window's one popup menu: every menu-bar menu, context menu, choice list
// and the path box's completion list. It covers the window with an invisible
// backdrop that closes it (leaving the menu bar free while a menu-bar menu is
// open, so that another title can be pointed at), draws a framed list of
// rows at the place the application asked for, pushed inside the window, and
// works the keys while it has the focus. It never closes itself: every
// outcome is a callback.
Item {
    id: root
    objectName: "popupMenu"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    readonly property real backdrop_top: MainWindow.open_menu >= 0 ? 28 : 0
    readonly property point place: Placement.popup_menu_position(MainWindow.popup_x, MainWindow.popup_y,
                                                                 MainWindow.popup_height, width, height,
                                                                 MainWindow.popup_width)

    function separator(row) { return Rows.field(MainWindow.popup_rows, row, "separator") === true }
    function disabled(row) { return Rows.field(MainWindow.popup_rows, row, "disabled") === true }
    function submenu(row) { return Rows.field(MainWindow.popup_rows, row, "submenu") === true }

    // The key table; true when the key was used.
    function key(event) {
        const text = KeyText.of(event.key, event.text, event.modifiers)
        const count = rows.count
        let row = MainWindow.completion_row
        if (text === "\uF701") {  // Down
            if (count > 0) {
                row = Math.min(row + 1, count - 1)
                if (separator(row))
                    row = Math.min(row + 1, count - 1)
                MainWindow.completion_row = row
            }
            return true
        }
        if (text === "\uF700") {  // Up
            if (count > 0) {
                row = Math.max(row - 1, 0)
                if (separator(row))
                    row = Math.max(row - 1, 0)
                MainWindow.completion_row = row
            }
            return true
        }
        if (text === "\n" && row >= 0) {
            if (!disabled(row))
                choose_by_key(row)
            return true
        }
        if (text === "\u001B") {
            // A submenu goes back to its menu; else every menu closes.
            if (!MenuByKey.run(() => MainWindow.popup_back()))
                MainWindow.close_popup_menu(true)
            return true
        }
        if (text === "\uF703") {  // Right
            if (row >= 0 && submenu(row)) {
                if (!disabled(row))
                    choose_by_key(row)
                return true
            }
            if (MainWindow.open_menu >= 0) {
                MainWindow.step_menubar_menu(1)
                return true
            }
        }
        if (!(event.modifiers & Qt.ControlModifier)) {
            const used = MenuByKey.run(() => MainWindow.popup_rows_event(text))
            if (used)
                return true
        }
        if (text === "\uF702" && MainWindow.open_menu >= 0) {  // Left
            MainWindow.step_menubar_menu(-1)
            return true
        }
        return false
    }

    // Keys the menu doesn't use go nowhere while it has the keyboard (Tab, F6,
    // Ctrl+L... would work the window behind it), except the menu bar's own
    // (Alt with a letter, F10) and a modifier pressed alone.
    function kept_from_window(event) {
        switch (event.key) {
        case Qt.Key_Shift: case Qt.Key_Control: case Qt.Key_Alt: case Qt.Key_AltGr: case Qt.Key_Meta:
            return false
        case Qt.Key_F10:
            return (event.modifiers & Qt.ShiftModifier) !== 0
        default:
            return (event.modifiers & Qt.AltModifier) === 0
        }
    }

    function take_focus() { scope.forceActiveFocus() }
    // A row chosen from the keyboard: a menu it opens at once opens with its first row lit.
    function choose_by_key(row) {
        MenuByKey.run(() => MainWindow.popup_choose(row))
    }

    // The keyboard highlight stays in view, so Return never runs a row nobody sees.
    function reveal() {
        if (MainWindow.completion_row >= 0 && MainWindow.completion_row < rows.count)
            rows.positionViewAtIndex(MainWindow.completion_row, ListView.Contain)
    }
    Connections {
        target: MainWindow
        function onCompletion_rowChanged() { root.reveal() }
    }

    // The first row that can be chosen, else -1.
    function first_row() {
        for (let row = 0; row < rows.count; ++row)
            if (!separator(row) && !disabled(row))
                return row
        return -1
    }
    Component.onCompleted: {
        // A menu asked for from the keyboard opens with its first row lit.
        if (MenuByKey.active && MainWindow.popup_is_menu && MainWindow.completion_row < 0)
            MainWindow.completion_row = first_row()
        reveal()
        if (MainWindow.popup_is_menu)
            take_focus()
    }

    // Presses, the wheel and hover outside the menu end here.
    MouseArea {
        objectName: "popupBackdrop"
        y: root.backdrop_top
        width: root.width
        height: Math.max(0, root.height - root.backdrop_top)
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onPressed: MainWindow.close_popup_menu(true)
        onWheel: wheel => wheel.accepted = true
    }

    DropShadow {
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height
        radius: Theme.radius_large
        blur: 16
        offset_y: 8
        color: Theme.shadow_popup
    }

    Rectangle {
        id: frame
        objectName: "popupFrame"
        x: root.place.x
        y: root.place.y
        // As wide as the widest row needs (measured as the rows are made).
        width: MainWindow.popup_width
        height: MainWindow.popup_height
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
        radius: Theme.radius_large

        // Presses inside the frame but between rows stay with the menu.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        FocusScope {
            id: scope
            objectName: "popupScope"
            anchors.fill: parent
            Keys.onPressed: event => event.accepted = root.key(event) || root.kept_from_window(event)

            ScrollArea {
                id: area
                x: 4
                y: 4
                width: Math.max(0, frame.width - 8)
                height: Math.max(0, frame.height - 8)
                flickable: rows
                Accessible.role: Accessible.PopupMenu
                Accessible.name: qsTr("Menu")

                ListView {
                    id: rows
                    objectName: "popupList"
                    anchors.fill: parent
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    reuseItems: true
                    // A new set of rows is given without a new model: see ListRows.
                    model: ListRows {
                        list: rows
                        source: MainWindow.popup_rows
                        delegate: PopupMenuRow {
                            width: rows.width
                            row_index: index
                            label: model.label
                            font_name: model.font
                            letter: model.letter
                            before_letter: model.before_letter
                            shortcut: model.shortcut
                            picture: model.icon
                            checked: model.checked
                            checkable: model.checkable
                            danger: model.danger
                            disabled: model.disabled
                            separator: model.separator
                            submenu: model.submenu
                            glyph: model.glyph
                            has_glyph: model.has_glyph
                            admin: model.admin
                        }
                    }
                }
            }
        }
    }
}
