import QtQuick
import Orvanel.Ui

// The place of a dialog opened often: the dialog is made once, ahead when
// the window has been idle a moment (or at its first opening), and kept
// while closed outside the window's items (so neither drawn nor on the
// accessibility bus); opening it only puts it back. Like DialogHost, its
// `item` is the dialog while open, which the window gives the keyboard.
Item {
    id: host
    property bool open: false
    property bool takes_focus: true
    property Component sourceComponent: null
    // The dialog while open, else none.
    property Item item: null
    property Item built: null
    // Made ahead in steps between frames, starting this long (ms) after
    // the window's first frame, rather than at once 1.5 s after the start.
    property bool build_in_steps: false
    property int build_delay: 1500
    property var incubator: null
    property bool window_shown: false

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    function build() {
        // One made in steps is finished at once when it is needed.
        if (!built && incubator)
            incubator.forceCompletion()
        // Owned by the host but made outside the window's items, so that
        // what it does when complete (taking the keyboard) stays inside it.
        if (!built && sourceComponent)
            built = sourceComponent.createObject(host, {parent: null})
    }
    function build_ahead() {
        if (built || incubator || !sourceComponent)
            return
        if (!build_in_steps) {
            build()
            return
        }
        const made = sourceComponent.incubateObject(host, {parent: null}, Qt.Asynchronous)
        if (!made)
            return
        const take = status => {
            if (status === Component.Ready && !host.built)
                host.built = made.object
            if (status !== Component.Loading)
                host.incubator = null
        }
        if (made.status !== Component.Loading) {
            take(made.status)
            return
        }
        incubator = made
        made.onStatusChanged = take
    }
    function place() {
        if (open) {
            build()
            if (!built)
                return
            built.parent = host
            item = built
            // Each opening gives the dialog the keyboard, as a new one takes
            // it; a dialog with its own start (a field, the top of a list)
            // sets it in reopened().
            if (typeof built.reopened === "function")
                built.reopened()
            else if (typeof built.take_focus === "function")
                built.take_focus()
        } else if (built) {
            item = null
            built.parent = null
        }
    }
    onOpenChanged: place()
    Component.onCompleted: place()

    Connections {
        target: host.build_in_steps && !host.window_shown ? host.Window.window : null
        function onFrameSwapped() { host.window_shown = true }
    }
    Timer {
        interval: host.build_delay
        running: !host.built && !host.open && !host.incubator && (host.window_shown || !host.build_in_steps)
        onTriggered: host.build_ahead()
    }
}
