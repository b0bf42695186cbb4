import QtQuick
import Orvanel.Ui

// The 65 glyphs at 32 px on white, 10 to a row, in black: the same layout as
// the reference SVG that the glyph test renders with rsvg-convert.
Rectangle {
    width: 10 * 40
    height: 7 * 40
    color: "white"

    Repeater {
        model: 65
        Icon {
            required property int index
            x: (index % 10) * 40 + 4
            y: Math.floor(index / 10) * 40 + 4
            width: 32
            height: 32
            kind: index
            color: "black"
        }
    }
}
