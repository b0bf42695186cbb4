import QtQuick
import Orvanel.Ui

// The dimming layer under a dialog: it takes every press, the wheel and the
// hover over it, so nothing of the window beneath reacts, and it never closes
// the dialog.
Rectangle {
    color: Theme.scrim

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
}
