import QtQuick
import Orvanel.Ui

// The tabs of the window, most recent first, while Ctrl is held after
// Ctrl+Tab: Tab, Down and Up move the highlight (wrapping), the release of
// Ctrl, Return or a click picks, Escape cancels. Every key is taken while it
// shows; the list follows the highlight, the wheel does nothing.
FocusScope {
    id: root
    objectName: "tabSwitcher"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    readonly property int count: MainState.switcher_rows ? list.count : 0
    readonly property real preferred_height: 8 + Theme.row_height + count * (40 + 2) + 8
    readonly property real panel_height: Math.min(preferred_height, height - 48)
    readonly property real panel_y: (height - panel_height) / 2

    function step(by) {
        const n = list.count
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

    Component.onCompleted: keys.forceActiveFocus()
    Connections {
        target: UiRevision
        function onRevisionChanged() { keys.forceActiveFocus() }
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
        onActiveFocusChanged: if (!activeFocus) Qt.callLater(() => { if (root.visible) keys.forceActiveFocus() })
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
                if (row < 0 || row >= count || height <= 0)
                    return
                const top = originY + row * row_step
                const most = originY + Math.max(0, count * row_step - spacing - height)
                if (top < contentY)
                    contentY = top
                else if (top + 40 > contentY + height)
                    contentY = Math.min(most, top + 40 - height)
            }
            onHeightChanged: show_highlighted()
            onCountChanged: show_highlighted()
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
