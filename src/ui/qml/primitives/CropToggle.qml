import QtQuick
import Orvanel.Ui

// "Crop": thumbnails cropped to fill their squares or fitted inside them, the
// same in every display of every window.
Button {
    style: ButtonStyle.Subtle
    compact: true
    height: Math.max(Theme.size_24, 24)
    text: qsTr("Crop")
    tooltip: ThumbsState.fill ? qsTr("Fit each thumbnail inside its square")
                              : qsTr("Crop thumbnails to fill their squares")
    checkable: true
    checked: ThumbsState.fill
    onClicked: ThumbsState.toggle_fill()
}
