import QtQuick
import Orvanel.Ui

// The window background with an accent swatch and a surface card, for pixel reads.
Rectangle {
    width: 200
    height: 120
    color: Theme.background

    Rectangle {
        objectName: "accent"
        x: 20
        y: 20
        width: 60
        height: 40
        color: Theme.accent
    }
    Rectangle {
        objectName: "surface"
        x: 100
        y: 20
        width: 60
        height: 40
        color: Theme.surface
    }
}
