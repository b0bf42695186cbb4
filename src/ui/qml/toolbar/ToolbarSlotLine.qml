import QtQuick
import Orvanel.Ui

// A toolbar's separator line, made by its slot (ToolbarSlot) in it.
Rectangle {
    y: 6
    width: 1
    height: 20
    color: Theme.border
}
