import QtQuick
import Orvanel.Ui

// The bar of column titles over the Details view: one cell per column from
// x 4, each its column's width; a right click outside the grips asks for the
// columns menu.
Rectangle {
    id: root
    property var columns
    readonly property real header_height: Theme.density === 0 ? 28 : Theme.density === 2 ? 40 : 32

    signal sort_clicked(int column_key, bool add)
    signal column_resized(int index, real width)
    signal menu_requested(real x, real y)

    height: header_height
    color: Theme.surface

    Rectangle {
        y: root.header_height - 1
        width: root.width
        height: 1
        color: Theme.border
    }
    MouseArea {
        width: root.width
        height: root.header_height
        acceptedButtons: Qt.RightButton
        onReleased: mouse => {
            const at = mapToItem(null, mouse.x, mouse.y)
            root.menu_requested(at.x, at.y)
        }
    }
    Row {
        x: 4
        Repeater {
            model: root.columns
            delegate: ColumnHeaderCell {
                required property var model
                required property int index
                width: model.width
                title: model.label
                column_key: model.order_key
                sort_level: model.sort_level
                sort_mark: model.sort_mark
                right_aligned: model.right_aligned
                column_index: index
                onSort_clicked: (key, add) => root.sort_clicked(key, add)
                onColumn_resized: (i, w) => root.column_resized(i, w)
                onMenu_requested: (x, y) => root.menu_requested(x, y)
            }
        }
    }
}
