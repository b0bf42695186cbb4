import QtQuick
import Orvanel.Ui

// A soft shadow under a rounded box. Placed on the box's own rectangle, it
// spreads `blur` px around it and falls `offset_x`, `offset_y` away; the
// picture is made once per look and stretched as a nine-patch.
Item {
    id: root
    property int blur: 16
    property int radius: Theme.radius
    property real offset_x: 0
    property real offset_y: 8
    property color color: Theme.shadow
    readonly property int border_size: blur + radius + 1

    BorderImage {
        x: root.offset_x - root.blur
        y: root.offset_y - root.blur
        width: root.width + 2 * root.blur
        height: root.height + 2 * root.blur
        border.left: root.border_size
        border.right: root.border_size
        border.top: root.border_size
        border.bottom: root.border_size
        // Drawn unfiltered: the stretched parts are even along their length,
        // so the picture is the same and a software-drawn window far quicker.
        smooth: false
        source: "image://shadow/" + root.blur + "/" + root.radius + "/" + Colors.argb_text(root.color)
    }
}
