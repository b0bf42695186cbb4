import QtQuick
import Orvanel.Ui

// One line of the meta data list: a group's heading (40 px), or a detail's
// name in a 200-px column and its value (32 px).
Item {
    id: row
    property string name
    property string value
    property bool heading
    objectName: heading ? "metadataHeading" : "metadataLine"
    height: heading ? 40 : 32
    Accessible.role: Accessible.ListItem
    Accessible.name: heading ? name : name + ": " + value

    Loader {
        active: row.heading
        x: 12
        width: Math.max(0, row.width - 24)
        height: row.height
        sourceComponent: Text {
            objectName: "metadataHeadingText"
            text: row.name
            textFormat: Text.PlainText
            clip: true
            verticalAlignment: Text.AlignBottom
            font.family: Theme.text_font
            font.weight: 600
            color: Theme.dark ? "#FFFFFF" : "#1A1A1A"
        }
    }
    Loader {
        active: !row.heading
        x: 12
        width: 200
        height: row.height
        sourceComponent: HintText {
            objectName: "metadataName"
            text: row.name
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }
    Loader {
        active: !row.heading
        x: 224
        width: Math.max(0, row.width - 236)
        height: row.height
        sourceComponent: Text {
            objectName: "metadataValue"
            text: row.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.text_font
            color: Theme.dark ? "#FFFFFF" : "#1A1A1A"
        }
    }
}
