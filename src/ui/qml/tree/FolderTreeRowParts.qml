import QtQuick
import Orvanel.Ui

// What the rows of one folder tree load while they need it, made once by the
// tree: the busy glyph in place of the chevron and the 16 px picture with the
// mark laid over it (a row sets both once loaded). Never drawn itself.
Item {
    visible: false
    readonly property Component busy_glyph: Component {
        Text {
            text: "\u25CC"
            color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
            font.pixelSize: 12 * Theme.scale
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    readonly property Component pictures: Component {
        Item {
            property var image
            property var overlay
            width: 16
            height: 16
            PictureItem {
                visible: Pictures.width(parent.image) > 0
                width: 16
                height: 16
                image: parent.image
            }
            PictureItem {
                visible: Pictures.width(parent.overlay) > 0
                width: 16
                height: 16
                image: parent.overlay
            }
        }
    }
}
