import QtQuick
import Orvanel.Ui

// A button's 16 px picture in place of its glyph; the button gives the image.
PictureItem {
    width: 16
    height: 16
}
