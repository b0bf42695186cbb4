import QtQuick
import Orvanel.Ui

// The row of a line of a display pane's Details view (`view`, the pane); one
// made ahead has no line until a line takes it, and a line going away may
// lose its model's row first.
DetailsRow {
    property Item line: null
    row: line && line.row_model ? line.row_model : FileList.empty_row
    width: view ? view.details_width : 0
    selected: line && line.row_model ? line.row_model.selected : false
    jump: line === null || line.pooled || view === null || view.rows_replacing
    // A line without a row (its index -1) is never the drop's row.
    drop_target: line !== null && view !== null && view.drop_row >= 0 && view.drop_row === row_index
    focused: view !== null && view.focused_row >= 0 && view.focused_row === row_index
    editing: view !== null && view.rename_row >= 0 && view.rename_row === row_index
    show_expanders: view !== null && view.can_expand_folders
    row_index: line ? line.row_index : -1
    // The row being renamed draws its line above the lines after it: its
    // message hangs below it. The view puts each line at 1.
    function raise_line() {
        if (line)
            line.z = editing ? 2 : 1
    }
    onEditingChanged: raise_line()
    Component.onCompleted: raise_line()
}
