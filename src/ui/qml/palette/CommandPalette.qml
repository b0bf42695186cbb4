import QtQuick
import Orvanel.Ui

// "Find anything": a search box 48 px from the window's top over a dimmed
// window, with the best matches under it (or the message line when there
// are none). Up and Down move the highlight round the rows (F4 is Up),
// Enter runs the highlighted row, Escape or a click on the dimmed area
// closes. Everything shown lives in PaletteState.
FocusScope {
    id: root
    objectName: "commandPalette"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    readonly property real panel_width: Math.max(0, Math.min(width - 32, 600))
    readonly property real column_height: 8 + 32 + 4
        + (rowsView.count > 0 ? rowsView.count * 40 + (rowsView.count - 1) * 4 : message.height) + 8
    readonly property real panel_height: Math.max(0, Math.min(column_height, height - 96))

    function take_focus() { field.input.forceActiveFocus() }
    Component.onCompleted: take_focus()

    Rectangle {
        objectName: "paletteBackdrop"
        anchors.fill: parent
        color: Theme.dark ? "#80000000" : "#4d000000"
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
            onClicked: PaletteState.closed()
        }
    }
    DropShadow {
        x: panel.x
        y: panel.y
        width: panel.width
        height: panel.height
        radius: Theme.radius_large
        blur: 64
        offset_y: 32
        color: Theme.dark ? "#80000000" : "#30000000"
    }
    // A modal dialog for assistive technology.
    AccessibleItem {
        id: panel
        objectName: "palettePanel"
        x: (root.width - root.panel_width) / 2
        y: 48
        width: root.panel_width
        height: root.panel_height
        clip: true
        modal: true
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Find anything")

        Rectangle {
            anchors.fill: parent
            radius: Theme.radius_large
            color: Theme.surface
        }

        // Presses on the panel stay on it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }
        TextField {
            id: field
            objectName: "paletteField"
            x: 8
            y: 8
            width: Math.max(panel.width - 16, 120)
            height: 32
            error_line: false
            show_icon: true
            icon: 14
            text: PaletteState.query
            placeholder: qsTr("Find a command, setting, folder or tab")
            accessible_label: qsTr("Find a command, setting, folder or tab")
            onEdited: t => {
                PaletteState.query = t
                PaletteState.query_changed(t)
            }
            onAccepted: PaletteState.run(PaletteState.selected)
            onEscape_pressed: PaletteState.closed()
            onNavigation_key: event => {
                const n = rowsView.count
                if (n === 0)
                    return
                if (event.key === Qt.Key_Down)
                    PaletteState.selected = (PaletteState.selected + 1) % n
                else
                    PaletteState.selected = ((PaletteState.selected - 1) % n + n) % n
                event.accepted = true
            }
        }
        PaletteMessageText {
            id: message
            x: 8
            y: field.y + field.height + 4
            width: Math.max(0, panel.width - 16)
            visible: rowsView.count === 0
            text: PaletteState.message
        }
        ListView {
            id: rowsView
            objectName: "paletteRows"
            x: 8
            y: field.y + field.height + 4
            width: Math.max(0, panel.width - 16)
            height: Math.max(0, panel.height - y - 8)
            interactive: false
            spacing: 4
            model: PaletteState.rows
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Find anything")
            // Moving through the results keeps the keyboard in the field: the row is told as its current one.
            Connections {
                target: PaletteState
                function onSelectedChanged() { Qt.callLater(rowsView.tell_selected) }
            }
            function tell_selected() {
                const row = rowsView.itemAtIndex(PaletteState.selected)
                if (row)
                    panel.tell_current(row)
            }
            delegate: PaletteRowView {
                required property int index
                required title
                required detail
                required keys
                required kind
                width: rowsView.width
                row_index: index
            }
        }
    }
}
