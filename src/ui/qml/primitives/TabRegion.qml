import QtQuick
import Orvanel.Ui

// A region of the main window's Tab cycle besides the displays and the tree
// (the tool band, the toolbars, the favourites bar; `region` as the window
// numbers them). The window gives it the keyboard at its first stop, or at its
// last one when Shift+Tab comes into it; Tab on its last stop and Shift+Tab on
// its first go on round the cycle. A region without a stop passes it on.
Item {
    id: root
    property int region: 0
    // The items whose controls are the region's stops.
    property var areas: [parent]

    // The controls Tab reaches in the region, in its order.
    function stops() {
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
        for (let i = 0; i < areas.length; ++i)
            if (areas[i])
                walk(areas[i])
        return found
    }
    // Whether the keyboard is in one of the areas: only there can a stop hold
    // it, so the Tab keys' bindings walk the stops only then, and not at every
    // change of a control's visibility elsewhere.
    function holds_keyboard() {
        const focused = root.Window.activeFocusItem
        if (!focused)
            return false
        for (let i = 0; i < areas.length; ++i)
            if (areas[i] && Placement.item_within(focused, areas[i]))
                return true
        return false
    }
    // The stop that holds the keyboard, as an index of stops(), or -1.
    function held_stop(found) {
        const focused = root.Window.activeFocusItem
        for (let i = 0; i < found.length; ++i)
            if (focused === found[i] || (focused && Placement.item_within(focused, found[i])))
                return i
        return -1
    }

    Connections {
        target: MainWindow
        function onBar_focus_serialChanged() {
            if (MainWindow.bar_focus_target !== root.region)
                return
            const found = root.stops()
            const last = MainWindow.bar_focus_last
            if (found.length === 0)
                MainWindow.bar_tab_out(root.region, last)
            else
                found[last ? found.length - 1 : 0].forceActiveFocus(last ? Qt.BacktabFocusReason : Qt.TabFocusReason)
        }
    }
    // (Shortcuts: the key goes to the window before the control passes it on.)
    Shortcut {
        sequence: "Tab"
        context: Qt.WindowShortcut
        enabled: {
            if (!root.holds_keyboard())
                return false
            const found = root.stops()
            return found.length > 0 && root.held_stop(found) === found.length - 1
        }
        onActivated: MainWindow.bar_tab_out(root.region, false)
    }
    Shortcut {
        sequences: ["Shift+Tab", "Shift+Backtab"]
        context: Qt.WindowShortcut
        enabled: {
            if (!root.holds_keyboard())
                return false
            const found = root.stops()
            return found.length > 0 && root.held_stop(found) === 0
        }
        onActivated: MainWindow.bar_tab_out(root.region, true)
        onActivatedAmbiguously: MainWindow.bar_tab_out(root.region, true)
    }
}
