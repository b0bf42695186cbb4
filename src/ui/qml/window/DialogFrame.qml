import QtQuick
import Orvanel.Ui

// The frame every hosted dialog shares: the dimmed backdrop over the whole
// window, a shadowed rounded panel in the middle with the dialog's page above
// a 64-px footer of buttons, and Escape for the declining answer. A panel
// sized to its content never grows past the window less 32 px: its page then
// scrolls, so the buttons stay on screen. The frame never closes itself.
// It holds the keyboard while open: it takes it when it opens (its first
// field, else its default button, else itself), Tab and Shift+Tab go round
// its own controls, and when it closes the keyboard goes back where it was.
// Assistive technology sees a modal dialog named after its title.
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
    // What assistive technology reads with the title as the card opens (what it asks about); none by default.
    property string description: ""
    // Sized to content: the panel's fixed width.
    property real panel_width: 480
    // Sized to the window: the panel's largest size; both set choose this kind.
    property real largest_width: 0
    property real largest_height: 0
    readonly property bool sized_to_window: largest_width > 0 && largest_height > 0
    // What takes the keyboard when the dialog opens (a text field with its
    // whole text selected); the default button when unset, else the frame.
    property Item first_focus: null
    // The button of the answer Return gives.
    property Item default_button: null
    // What had the keyboard when the dialog opened; it gets it back at the close.
    property Item return_focus: null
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
    // Gives the keyboard back to what had it last inside the dialog.
    function hold_focus() { root.forceActiveFocus() }
    // The first field, else the default button, else the first control Tab
    // reaches (a dialog that asks always has the keyboard on one of its
    // controls), else the frame.
    function take_first_focus() {
        if (first_focus && typeof first_focus.focus_and_select_all === "function")
            first_focus.focus_and_select_all()
        else if (first_focus)
            // Put there for the keyboard: a button shows its ring at once.
            first_focus.forceActiveFocus(Qt.TabFocusReason)
        else if (default_button && default_button.visible && default_button.enabled)
            default_button.forceActiveFocus(Qt.TabFocusReason)
        else {
            const stops = tab_stops()
            if (stops.length > 0)
                stops[0].forceActiveFocus(Qt.TabFocusReason)
            else
                take_focus()
        }
    }
    // Notes what has the keyboard now, for the close: what had it outside the
    // dialog, kept when the dialog already has it (it took it as it was made,
    // before the host put it in its place).
    function note_return_focus() {
        const item = root.Window.activeFocusItem
        if (item && !root.holds(item))
            return_focus = item
    }
    // Hands the keyboard back to what had it before, unless something else
    // took it meanwhile.
    function give_focus_back() {
        const back = return_focus
        return_focus = null
        if (!back || !back.visible || !back.enabled)
            return
        // Nothing has it, or what held the dialog (the window's frame, as the
        // dialog left it).
        const now = back.Window.activeFocusItem
        let above_back = false
        for (let i = back.parent; i && !above_back; i = i.parent)
            above_back = i === now
        if (!now || root.holds(now) || above_back)
            back.forceActiveFocus()
    }
    function holds(item) {
        for (let i = item; i; i = i.parent)
            if (i === root)
                return true
        return false
    }
    // The controls Tab reaches, in the order of the dialog's items.
    function tab_stops() {
        const found = []
        const walk = item => {
            const children = item.children
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                if (!child.visible || !child.enabled)
                    continue
                if (child.activeFocusOnTab)
                    found.push(child)
                walk(child)
            }
        }
        walk(root)
        return found
    }
    // Tab (forward) or Shift+Tab: the next control round the dialog.
    function step_focus(forward) {
        const stops = tab_stops()
        if (stops.length === 0)
            return
        let at = -1
        for (let i = 0; i < stops.length; ++i)
            if (stops[i].activeFocus)
                at = i
        const next = at < 0 ? (forward ? 0 : stops.length - 1)
                            : (at + (forward ? 1 : stops.length - 1)) % stops.length
        stops[next].forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    // The keys the dialog's controls leave end here: none reaches the window's
    // lists behind it (Ctrl+Shift+M there would move the selected items).
    // Keys with Alt, and F10, go on to the window's menus.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            root.declined()
            event.accepted = true
            return
        }
        event.accepted = (event.modifiers & Qt.AltModifier) === 0 && event.key !== Qt.Key_F10
    }
    Component.onCompleted: {
        note_return_focus()
        take_first_focus()
    }
    // Kept dialogs leave the window when closed and come back when opened.
    onParentChanged: {
        if (parent)
            note_return_focus()
        else
            give_focus_back()
    }
    Component.onDestruction: give_focus_back()
    // Tab goes round the dialog's controls while the keyboard is inside it.
    Shortcut {
        sequence: "Tab"
        enabled: root.activeFocus
        context: Qt.WindowShortcut
        onActivated: root.step_focus(true)
    }
    Shortcut {
        sequence: "Shift+Tab"
        enabled: root.activeFocus
        context: Qt.WindowShortcut
        onActivated: root.step_focus(false)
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
    AccessibleItem {
        id: panel
        objectName: "dialogPanel"
        x: root.panel_rect.x
        y: root.panel_rect.y
        width: root.panel_rect.width
        height: root.panel_rect.height
        modal: true
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title
        Accessible.description: root.description

        Rectangle {
            anchors.fill: parent
            radius: Theme.radius_large
            color: Theme.surface
        }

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
