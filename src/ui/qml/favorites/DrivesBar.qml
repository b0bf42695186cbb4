import QtQuick
import Orvanel.Ui

// "Quick access" (the places menu, below its left edge) and a button per drive.
Row {
    id: root
    spacing: 2

    Button {
        objectName: "quickAccessButton"
        height: Math.max(root.height, 24)
        text: qsTr("Quick access")
        style: ButtonStyle.Subtle
        compact: true
        drop_down: true
        onClicked: {
            const at = mapToItem(null, 0, height)
            MainState.places_menu(at.x, at.y)
        }
    }
    Repeater {
        model: MainState.drives
        delegate: DriveBarButton {
            height: Math.max(root.height, 24)
            row: index
            picture: model.picture
            label: model.label
            tip: model.tip
        }
    }
}
