import QtQuick
import Orvanel.Ui

// The row of a line of a display pane's Details view (`view`, the pane); one
// made ahead has no line until a line takes it, and a line going away may
// lose its model's row first.
DetailsRow {
    property Item line: null
    row: {
        const model_row = line ? line.row_model : null
        return model_row ? model_row : FileList.empty_row
    }
    selected: {
        const model_row = line ? line.row_model : null
        return model_row ? model_row.selected : false
    }
    // (the line and the view read once: each read of them is a dependency more)
    row_index: {
        const at = line
        return at ? at.row_index : -1
    }
    editing: {
        const pane = view
        const renamed = pane !== null ? pane.rename_row : -1
        return renamed >= 0 && renamed === row_index
    }
    // The row's size, the line's (the view's Details width, the theme's row
    // height), and what it shows of the view's state for its index: the drop's row
    // (a line without a row, its index -1, never is), the focused row, the
    // expanders, and whether its colour changes at once (a
    // row without a line, a pooled line, rows being replaced), with the
    // view's columns and rows its cells show. Set as the
    // row's index changes and, by the view, as that state changes
    // (DisplayPane.follow_row), rather than bound on every row.
    function follow_view() {
        const at = line !== null && view !== null && row_index >= 0
        fit(view ? view.details_width : 0, Theme.row_height)
        jump = line === null || line.pooled || view === null || view.rows_replacing
        drop_target = at && view.drop_row === row_index
        focused = at && view.focused_row === row_index
        Accessible.focused = focused
        show_marks()
        show_expanders = view !== null && view.can_expand_folders
        show_cells()
    }
    onRow_indexChanged: follow_view()
    // The row being renamed draws its line above the lines after it: its
    // message hangs below it. The view puts each line at 1.
    function raise_line() {
        if (line)
            line.z = editing ? 2 : 1
    }
    onEditingChanged: raise_line()
    Component.onCompleted: {
        follow_view()
        raise_line()
    }
}
