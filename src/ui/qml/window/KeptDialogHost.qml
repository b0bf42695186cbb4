import QtQuick
import Orvanel.Ui

// The place of a dialog opened often: the dialog is made once, at its first
// opening, and kept while closed outside the window's items (so neither
// drawn nor on the accessibility bus); opening it again only puts it back. Like DialogHost, its
// `item` is the dialog while open, which the window gives the keyboard.
Item {
    id: host
    property bool open: false
    property bool takes_focus: true
    // Its place in the window's order of dialogs; one the program lays over
    // them has none and lies above them all.
    property real order: Infinity
    property Component sourceComponent: null
    // Or the dialog's file, whose type is then loaded only when the dialog
    // is first made (not with the window).
    property url source
    // The dialog while open, else none.
    property Item item: null
    property Item built: null

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    function build() {
        if (built)
            return
        // Owned by the host but made outside the window's items, so that
        // what it does when complete (taking the keyboard) stays inside it.
        // A component made from the file isn't kept once the dialog is made:
        // it would keep room for every object and binding of the dialog.
        const component = sourceComponent ? sourceComponent
                        : source.toString() !== "" ? Qt.createComponent(source) : null
        if (component)
            built = component.createObject(host, {parent: null})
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
}
