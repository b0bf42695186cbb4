import QtQuick
import Orvanel.Ui

// The item tip: a bold name over lighter detail lines, next to the pointer
// and kept inside the window's right and bottom edges. It takes no input, so
// the item under it keeps the hover.
Item {
    id: root
    objectName: "infoTip"
    readonly property string label: qsTr("Info tip")
    readonly property real natural_width: Math.max(titleText.implicitWidth, detailText.implicitWidth) + 16
    readonly property point place: Placement.info_tip_position(InfoTipState.x, InfoTipState.y, width, height,
                                                               parent ? parent.width : 0, parent ? parent.height : 0)
    x: place.x
    y: place.y
    width: Math.min(natural_width, 360)
    height: 8 + titleText.implicitHeight + 2 + detailText.implicitHeight + 8

    DropShadow {
        width: root.width
        height: root.height
        radius: Theme.radius
        blur: 16
        offset_y: 8
        color: Theme.shadow
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.radius
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
        Accessible.role: Accessible.Grouping
        Accessible.name: root.label

        Text {
            id: titleText
            x: 8
            y: 8
            width: root.width - 16
            text: InfoTipState.title
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_14
            font.weight: 600
            color: Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: InfoTipState.title
        }
        Text {
            id: detailText
            x: 8
            y: 8 + titleText.implicitHeight + 2
            width: root.width - 16
            text: InfoTipState.text
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_12
            color: Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: InfoTipState.text
        }
    }
}
