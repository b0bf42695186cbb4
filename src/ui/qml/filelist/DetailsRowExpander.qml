import QtQuick
import Orvanel.Ui

// The folder expander of a Details row, made by the row while it shows one
// (a folder's row while expanders are shown, DetailsCells.has_expander):
// placed, faded and shown by the cells it reads; a press toggles the folder.
FolderExpander {
    required property DetailsRow row
    z: 1
    onToggled: row.view.expand_toggled(row.row_index)
}
