import QtQuick
import Orvanel.Ui

// One drive of the drives bar: its icon (none until it is known), its root
// ("C:") and its name as the tooltip; a click opens the drive.
Button {
    property var picture
    property string label: ""
    property string tip: ""

    image: picture
    text: label
    tooltip: tip
    style: ButtonStyle.Subtle
    compact: true
    onClicked: MainState.drive_clicked(index)
}
