import QtQuick
import Orvanel.Ui

// One drive of the drives bar: its icon (none until it is known), its root
// ("C:") and its name as the tooltip; a click opens the drive.
Button {
    property var picture
    property string label: ""
    property string tip: ""
    // The drive's row in MainState.drives.
    property int row: -1

    image: picture
    text: label
    tooltip: tip
    style: ButtonStyle.Subtle
    compact: true
    onClicked: MainState.drive_clicked(row)
}
