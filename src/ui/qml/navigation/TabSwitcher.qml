import QtQuick
import Orvanel.Ui

// The tabs of the window, most recent first, while Ctrl is held after
// Ctrl+Tab: Tab, Down and Up move the highlight (wrapping), the release of
// Ctrl, Return or a click picks, Escape cancels. Every key is taken while it
// shows; the list follows the highlight, the wheel does nothing. It is made
// once and kept while closed (KeptDialogHost): its rows stay made and only
// their texts change at the next opening.
FocusScope {
    id: root
    objectName: "tabSwitcher"
    // Its size stays while it is out of the window, so the list keeps the
    // rows it has made.
    Binding on width {
        when: root.parent !== null
        value: root.parent ? root.parent.width : 0
        restoreMode: Binding.RestoreNone
    }
    Binding on height {
        when: root.parent !== null
        value: root.parent ? root.parent.height : 0
        restoreMode: Binding.RestoreNone
    }

    // The model's own count: the list's follows the model's changes only
    // when it next lays its rows out.
    readonly property int count: MainState.switcher_rows ? MainState.switcher_rows.count : 0
    readonly property real preferred_height: 8 + Theme.row_height + count * (40 + 2) + 8
    readonly property real panel_height: Math.min(preferred_height, height - 48)
    readonly property real panel_y: (height - panel_height) / 2

    function step(by) {
        const n = root.count
        if (n === 0) {
            MainState.switcher_selected = 0
            return
        }
        MainState.switcher_selected = ((MainState.switcher_selected + by) % n + n) % n
    }
    function pick(row) {
        MainState.switcher_selected = row
        MainState.switcher_closed(true)
    }

    // Each opening starts at the top of the list, with the keys here.
    function reopened() {
        keys.forceActiveFocus()
        list.forceLayout()
        list.contentY = list.originY
        list.show_highlighted()
    }
    Connections {
        target: UiRevision
        function onRevisionChanged() { if (MainState.switcher_open) keys.forceActiveFocus() }
    }

    DialogBackdrop {
        objectName: "switcherBackdrop"
        anchors.fill: parent
    }
    Item {
        id: keys
        objectName: "switcherKeys"
        anchors.fill: parent
        focus: true
        // The keys stay here while it shows, though a display asks for them
        // (a tab opened meanwhile), so the release of Ctrl still ends it.
        onActiveFocusChanged: if (!activeFocus) refocus.start()
        Timer {
            id: refocus
            interval: 0
            onTriggered: if (MainState.switcher_open && root.parent) keys.forceActiveFocus()
        }
        Keys.onPressed: event => {
            const shift = (event.modifiers & Qt.ShiftModifier) !== 0
            if (event.key === Qt.Key_Tab || event.key === Qt.Key_Down)
                root.step(shift ? -1 : 1)
            else if (event.key === Qt.Key_Up || event.key === Qt.Key_Backtab)
                root.step(-1)
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                MainState.switcher_closed(true)
            else if (event.key === Qt.Key_Escape)
                MainState.switcher_closed(false)
            event.accepted = true
        }
        Keys.onReleased: event => {
            if (event.key === Qt.Key_Control) {
                MainState.switcher_closed(true)
                event.accepted = true
            }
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
    Rectangle {
        id: panel
        objectName: "switcherPanel"
        x: (root.width - 440) / 2
        y: root.panel_y
        width: 440
        height: root.panel_height
        radius: Theme.radius_large
        color: Theme.surface
        clip: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Switch tab")

        HintText {
            objectName: "switcherHint"
            x: 8
            y: 8
            width: 424
            height: Theme.row_height
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: qsTr("Tabs, most recent first. Let go of Ctrl to switch.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ListView {
            id: list
            objectName: "switcherList"
            x: 8
            y: 8 + Theme.row_height + 2
            width: 424
            height: Math.max(0, panel.height - y - 8)
            spacing: 2
            clip: true
            interactive: false
            // Only the rows in view are made.
            cacheBuffer: 0
            model: MainState.switcher_rows
            // No current item of the list's own: it would be made first and
            // stand first among the rows that assistive technology reads.
            currentIndex: -1
            // Scrolls only as far as the highlighted row needs, worked out
            // from the rows' fixed height: asking the list to show a row it
            // hasn't laid out yet (its height still growing to fit) would make
            // the rows again from that row down, and the ones above it after.
            readonly property real row_step: 40 + spacing
            function show_highlighted() {
                const row = MainState.switcher_selected
                // Closed, it waits for the next opening (reopened()).
                if (!MainState.switcher_open || !root.parent || row < 0 || row >= root.count || height <= 0)
                    return
                // Rows laid out first, with the model's changes and at the
                // height it has now: a list just made had none yet.
                forceLayout()
                const top = originY + row * row_step
                const most = originY + Math.max(0, root.count * row_step - spacing - height)
                if (top < contentY)
                    contentY = top
                else if (top + 40 > contentY + height)
                    contentY = Math.min(most, top + 40 - height)
            }
            onHeightChanged: show_highlighted()
            Connections {
                target: MainState
                function onSwitcher_selectedChanged() { list.show_highlighted() }
            }
            delegate: TabSwitcherRow {
                id: row
                required property int index
                required property var model
                row_index: index
                entry: model
                onClicked: root.pick(index)
                // A row scrolled in above the others is read in its place.
                Component.onCompleted: ChildOrder.place(row, "row_index")
            }
        }
    }
}
