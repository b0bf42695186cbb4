import QtQuick
import Orvanel.Ui

// What the rows of one folder tree load while they need it, made once by the
// tree: the busy glyph in place of the chevron, a 16 px picture (a row sets
// its image once loaded) and the focus frame. Never drawn itself.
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
    readonly property Component picture: Component {
        PictureItem { width: 16; height: 16 }
    }
    readonly property Component focus_frame: Component {
        Item { FocusRing {} }
    }
}
