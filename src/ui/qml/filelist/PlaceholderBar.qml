import QtQuick
import Orvanel.Ui

// One grey bar of the loading placeholder, centred in a list row.
Item {
    property real bar_width: 200

    height: Theme.row_height
    Rectangle {
        x: 16
        y: (Theme.row_height - 10) / 2
        width: parent.bar_width
        height: 10
        radius: 5
        color: Theme.surface_hover
    }
}
