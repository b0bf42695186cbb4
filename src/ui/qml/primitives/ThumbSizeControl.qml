import QtQuick
import Orvanel.Ui

// The thumbnail size of a display in the Thumbnails view: 64 to 512 px in
// steps of 16, always 120 px wide.
ValueSlider {
    width: 120
    height: Math.max(0, Theme.size_24)
    min_height: 0
    label: qsTr("Thumbnail size")
    minimum: 64
    maximum: 512
    step: 16
}
