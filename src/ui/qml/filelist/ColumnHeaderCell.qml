import QtQuick
import Orvanel.Ui

// One column title of the header: the title, the sort chevron and the key
// number, packed to the left (or the right for right-aligned columns); a
// click sorts (Ctrl at the press adds a key), the grip at the right edge
// resizes, a right click asks for the columns menu. The cell is its own
// background, lit while the pointer is over it or presses it.
Rectangle {
    id: root
    property string title: ""
    property int column_key: 0
    property int sort_level: 0
    property int sort_mark: 0
    property bool right_aligned: false
    property int column_index: 0
    // Ctrl at the last press, and the width while the grip is held.
    property bool add_on_press: false
    property real drag_width: 0
    property real grip_press_x: 0

    signal sort_clicked(int column_key, bool add)
    signal column_resized(int index, real width)
    signal menu_requested(real x, real y)

    height: {
        const density = Theme.density
        return density === 0 ? 28 : density === 2 ? 40 : 32
    }
    color: cell_area.pressed ? Theme.fill_subtle : cell_area.containsMouse ? Theme.fill_hover : "transparent"
    Accessible.role: Accessible.Button
    // Each property read once: every read holds a dependency of its own.
    Accessible.name: {
        const mark = sort_mark, level = sort_level, named = title
        return (mark === 1 ? qsTranslate("FileList", "%1, sorted ascending").arg(named)
                : mark === 2 ? qsTranslate("FileList", "%1, sorted descending").arg(named) : named)
               + (level >= 2 ? qsTranslate("FileList", ", sort key %1").arg(level) : "")
    }
    Accessible.onPressAction: root.sort_clicked(root.column_key, false)

    // The title, the sort chevron and the key number.
    Row {
        id: content
        readonly property real free: {
            const made = number.item
            return root.width - 16 - (glyph.visible ? 16 : 0) - (made ? made.implicitWidth + 4 : 0)
        }
        x: root.right_aligned ? root.width - 8 - implicitWidth : 8
        spacing: 4
        Text {
            id: title_text
            width: Math.max(Math.min(implicitWidth, content.free), 0)
            height: root.height
            text: root.title
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            font.weight: 600
            color: Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: root.title
        }
        Icon {
            id: glyph
            visible: root.sort_mark !== 0
            y: (root.height - 12) / 2
            width: 12
            height: 12
            kind: root.sort_mark === 1 ? 15 : 16
            color: Theme.text_secondary
        }
        // The key's number, made only on the columns after the first key
        // (laid out by the row only while made).
        Loader {
            id: number
            active: root.sort_level > 1
            sourceComponent: Text {
                height: root.height
                text: root.sort_level
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                color: Theme.text_secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
    Rectangle {
        x: grip.pressed ? root.drag_width - 1 : root.width - 1
        y: grip.pressed ? 0 : 4
        width: 1
        height: grip.pressed ? root.height : root.height - 8
        color: grip.pressed || grip.containsMouse ? Theme.border_strong : Theme.border
    }
    MouseArea {
        id: cell_area
        width: root.width
        height: root.height
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => root.add_on_press = (mouse.modifiers & Qt.ControlModifier) !== 0
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.sort_clicked(root.column_key, root.add_on_press)
        }
        onReleased: mouse => {
            if (mouse.button === Qt.RightButton && containsMouse) {
                const at = mapToItem(null, mouse.x, mouse.y)
                root.menu_requested(at.x, at.y)
            }
        }
    }
    MouseArea {
        id: grip
        objectName: "grip"
        x: root.width - 6
        width: 6
        height: root.height
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.SplitHCursor
        onPressed: mouse => {
            root.drag_width = root.width
            root.grip_press_x = mouse.x
        }
        onPositionChanged: mouse => {
            if (pressed)
                root.drag_width = Math.max(root.width + (mouse.x - root.grip_press_x), 24)
        }
        onReleased: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.column_resized(root.column_index, root.drag_width)
        }
    }
}
