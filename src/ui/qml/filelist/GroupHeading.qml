import QtQuick
import Orvanel.Ui

// The heading of a group of items: chevron, label, "(count)" and a line over
// the rest of the row. A click asks for the group to collapse or expand.
Item {
    id: root
    property string label: ""
    property int count: 0
    property bool expanded: true

    signal toggled()

    height: Theme.row_height
    Accessible.role: Accessible.Button
    Accessible.name: label + ", " + count
                     + (count === 1 ? qsTranslate("FileList", " item") : qsTranslate("FileList", " items"))
    Accessible.onPressAction: root.toggled()

    Icon {
        x: 8
        y: (Theme.row_height - 12) / 2
        width: 12
        height: 12
        kind: root.expanded ? 6 : 5
        color: Theme.text_secondary
    }
    Text {
        id: label_text
        x: 28
        height: Theme.row_height
        text: root.label
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        font.weight: 600
        color: Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: count_text
        x: label_text.x + label_text.implicitWidth + 8
        height: Theme.row_height
        text: "(" + root.count + ")"
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        color: Theme.text_secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Rectangle {
        x: count_text.x + count_text.implicitWidth + 8
        y: Theme.row_height / 2
        width: Math.max(0, root.width - x)
        height: 1
        visible: width > 0
        color: Theme.border
    }
    MouseArea {
        width: root.width
        height: Theme.row_height
        onClicked: root.toggled()
    }
}
