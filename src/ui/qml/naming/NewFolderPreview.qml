import QtQuick
import Orvanel.Ui

// What the new-folder dialog will make, one folder a line, in a panel that
// grows with its lines up to 118 px and cuts off the rest (it never scrolls;
// the application lists at most 200 folders and a last "…and N more").
Rectangle {
    id: root
    property alias model: lines.model

    width: 432
    height: Math.min(column.height, 110) + 8
    radius: Theme.radius
    color: Theme.surface_raised
    clip: true

    Column {
        id: column
        y: 4
        width: root.width
        Repeater {
            id: lines
            delegate: HintText {
                required property var model
                objectName: "newFolderPreviewRow"
                x: 8
                width: 424
                color: Theme.text
                text: model.text
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
