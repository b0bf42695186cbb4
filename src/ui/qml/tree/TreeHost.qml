import QtQuick
import Orvanel.Ui

// A folder tree in the window: the shared tree (display 0) or a display's
// own tree. It binds the pane to the window's properties of its tree (the
// first tree's for display 0, the second's otherwise), keeps the width
// between 140 px and half the window while the splitter is dragged, and
// hands every other callback to the window with its display first.
FolderTreePane {
    id: host
    property real window_width: 0
    readonly property bool first: display_index === 0

    rows: first ? MainWindow.tree_area_model : MainWindow.open_model
    rename_state: MainWindow.tree_rename
    rename_row: first ? MainWindow.tree_rename_row : MainWindow.tree2_rename_row
    focus_serial: first ? MainWindow.tree_serial : MainWindow.tree2_serial
    current_row: first ? MainWindow.tree_edit_b : MainWindow.tree2_edit_b
    content_width: first ? MainWindow.tree_content_width : MainWindow.tree2_content_width
    reveal_centered: first ? MainWindow.tree_focus : MainWindow.tree2_focus
    reveal_row: first ? MainWindow.tree_reveal_row : MainWindow.tree2_reveal_row
    reveal_serial: first ? MainWindow.tree_reveal_serial : MainWindow.tree2_reveal_serial
    menu_serial: first ? MainWindow.tree_menu_serial : MainWindow.tree2_menu_serial

    onRow_clicked: row => MainWindow.tree_row_clicked(display_index, row)
    onRow_toggled: row => MainWindow.tree_expander_clicked(display_index, row)
    onRow_menu: (row, x, y) => MainWindow.tree_menu_requested(display_index, row, x, y)
    onRow_drag: row => MainWindow.tree_drag_started(display_index, row)
    onRename_edited: text => MainWindow.tree_rename_edited(display_index, text)
    onRename_finished: (kind, text) => MainWindow.tree_rename_committed(display_index, rename_row, kind, text)
    onAlt_released: MainWindow.toggle_menubar_after_alt()
    onKey_pressed: event => {
        event.accepted = MainWindow.tree_key_pressed(display_index, KeyText.of(event.key, event.text, event.modifiers),
            (event.modifiers & Qt.ControlModifier) !== 0, (event.modifiers & Qt.ShiftModifier) !== 0,
            (event.modifiers & Qt.AltModifier) !== 0)
    }
    onSplitter_moved: x => MainWindow.tree_width = Math.max(Math.min(x, Math.max(window_width * 0.5, 140)), 140)
    onSplitter_released: MainWindow.tree_width_changed(MainWindow.tree_width)
    onSplitter_reset: {
        MainWindow.tree_width = 240
        MainWindow.tree_width_changed(240)
    }
}
