import QtQuick
import Orvanel.Ui

// The frame every hosted dialog shares: the dimmed backdrop over the whole
// window, a shadowed rounded panel in the middle with the dialog's page above
// a 64-px footer of buttons, and Escape for the declining answer. A panel
// sized to its content never grows past the window less 32 px: its page then
// scrolls, so the buttons stay on screen. The frame never closes itself.
//
//   DialogFrame {
//       title: qsTr("New folder")
//       onDeclined: NewFolderState.accept(false)
//       Column { width: parent.width; ... }
//       footer_end: [Button { text: qsTr("Cancel") }, Button { text: qsTr("Create") }]
//   }
FocusScope {
    id: root
    property string title: ""
    // Sized to content: the panel's fixed width.
    property real panel_width: 480
    // Sized to the window: the panel's largest size; both set choose this kind.
    property real largest_width: 0
    property real largest_height: 0
    readonly property bool sized_to_window: largest_width > 0 && largest_height > 0
    // What takes the keyboard when the dialog opens (a text field with its
    // whole text selected); the frame itself when unset.
    property Item first_focus: null
    // The page, above the footer.
    default property alias content: page.data
    // Footer cells at the left edge and, pushed to the right edge, the buttons.
    property alias footer_start: startRow.data
    property alias footer_end: endRow.data
    readonly property rect panel_rect: sized_to_window
        ? Placement.window_dialog_panel(largest_width, largest_height, width, height)
        : Placement.content_dialog_panel(panel_width, page.height, width, height)

    // Escape, wherever the focus is inside the dialog.
    signal declined()

    // Gives the keyboard to the dialog itself (not to the field that last had
    // it), as when the window sends the focus back to the top-most overlay.
    function take_focus() { keys.forceActiveFocus() }

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            root.declined()
            event.accepted = true
        }
    }
    Component.onCompleted: {
        if (first_focus && typeof first_focus.focus_and_select_all === "function")
            first_focus.focus_and_select_all()
        else if (first_focus)
            first_focus.forceActiveFocus()
        else
            take_focus()
    }
    // Holds the keyboard when nothing inside the dialog does; keys go on to the frame.
    Item {
        id: keys
        objectName: "dialogKeys"
    }

    DialogBackdrop {
        objectName: "dialogBackdrop"
        anchors.fill: parent
    }
    DropShadow {
        x: root.panel_rect.x
        y: root.panel_rect.y
        width: root.panel_rect.width
        height: root.panel_rect.height
        radius: Theme.radius_large
        blur: 64
        offset_y: 32
        color: Theme.dark ? "#80000000" : "#30000000"
    }
    Rectangle {
        id: panel
        objectName: "dialogPanel"
        x: root.panel_rect.x
        y: root.panel_rect.y
        width: root.panel_rect.width
        height: root.panel_rect.height
        radius: Theme.radius_large
        color: Theme.surface
        Accessible.role: Accessible.Grouping
        Accessible.name: root.title

        ScrollArea {
            width: panel.width
            height: Math.max(0, panel.height - 64)
            flickable: pageView

            Flickable {
                id: pageView
                objectName: "dialogPage"
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: page.height

                Item {
                    id: page
                    width: pageView.width
                    height: root.sized_to_window ? pageView.height : childrenRect.y + childrenRect.height
                }
            }
        }
        Rectangle {
            objectName: "dialogFooter"
            y: panel.height - 64
            width: panel.width
            height: 64
            radius: Theme.radius_large
            color: Theme.surface_raised

            // Square top corners; only the panel's bottom corners are round.
            Rectangle {
                width: parent.width
                height: Theme.radius_large
                color: parent.color
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.border
            }
            Row {
                id: startRow
                x: 24
                y: 16
                height: 32
                spacing: 8
            }
            Row {
                id: endRow
                x: parent.width - 24 - width
                y: 16
                height: 32
                spacing: 8
            }
        }
    }
}
