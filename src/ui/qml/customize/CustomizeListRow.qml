import QtQuick
import Orvanel.Ui

// The row of the Customize lists: a 16-px icon (not for separators and
// rooms), a title that elides and a detail that keeps its width. A press
// chooses it; on a draggable row the pressed pointer moving more than 6 px
// starts a drag (the window ends it wherever the button comes up).
Rectangle {
    id: row
    property string label: ""
    property string detail: ""
    property int kind: 0
    property int icon: 0
    property bool selected: false
    property bool draggable: false
    property string accessible_label: ""
    property real press_x: 0
    property real press_y: 0
    signal clicked()
    signal double_clicked()
    signal drag_started()

    height: Theme.row_height
    radius: 4
    color: selected ? Theme.selection : touch.containsMouse ? (Theme.dark ? "#17ffffff" : "#12000000") : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: accessible_label
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: row.clicked()

    Icon {
        id: rowIcon
        visible: row.kind !== 2 && row.kind !== 3
        x: 8
        y: (row.height - 16) / 2
        width: 16
        height: 16
        kind: row.icon
        color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
    }
    Text {
        readonly property real start: rowIcon.visible ? 32 : 8
        x: start
        width: Math.max(0, row.width - start - 8 - (detailText.text !== "" ? detailText.implicitWidth + 8 : 0))
        height: row.height
        text: row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.dark ? "#ffffff" : "#1a1a1a"
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: detailText
        x: row.width - 8 - implicitWidth
        height: row.height
        visible: text !== ""
        text: row.detail
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        // The list must not take a press that moves: it scrolls by wheel and bars.
        preventStealing: true
        onPressed: mouse => {
            row.press_x = mouse.x
            row.press_y = mouse.y
            row.clicked()
        }
        onDoubleClicked: row.double_clicked()
        onPositionChanged: mouse => {
            if (!row.draggable || !pressed || CustomizeState.dragging)
                return
            if (Math.abs(mouse.x - row.press_x) > 6 || Math.abs(mouse.y - row.press_y) > 6) {
                const at = mapToItem(null, mouse.x, mouse.y)
                CustomizeState.drag_label = row.label
                CustomizeState.drag_x = at.x
                CustomizeState.drag_y = at.y
                CustomizeState.dragging = true
                row.drag_started()
            }
        }
    }
}
