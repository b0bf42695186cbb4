import QtQuick
import Orvanel.Ui

// The focus frame of rows: laid 3 px outside its host (the parent), holding
// an OutlinedBox of the host's size.
Item {
    id: root
    property real radius: Theme.radius

    x: -3
    y: -3
    width: (parent ? parent.width : 0) + 6
    height: (parent ? parent.height : 0) + 6

    OutlinedBox {
        x: 3
        y: 3
        width: root.width - 6
        height: root.height - 6
        radius: root.radius
    }
}
