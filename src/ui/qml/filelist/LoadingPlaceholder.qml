import QtQuick
import Orvanel.Ui

// The placeholder of a folder being listed: four grey bars of different
// widths, each centred in a list row.
Item {
    height: 4 * Theme.row_height
    Rectangle {
        x: 16
        y: (Theme.row_height - 10) / 2
        width: 260
        height: 10
        radius: 5
        color: Theme.surface_hover
    }
    Rectangle {
        x: 16
        y: Theme.row_height + (Theme.row_height - 10) / 2
        width: 180
        height: 10
        radius: 5
        color: Theme.surface_hover
    }
    Rectangle {
        x: 16
        y: 2 * Theme.row_height + (Theme.row_height - 10) / 2
        width: 220
        height: 10
        radius: 5
        color: Theme.surface_hover
    }
    Rectangle {
        x: 16
        y: 3 * Theme.row_height + (Theme.row_height - 10) / 2
        width: 140
        height: 10
        radius: 5
        color: Theme.surface_hover
    }
}
