import QtQuick
import Orvanel.Ui

// The place of one dialog or overlay in the window: it exists while `open`,
// covers the whole window and is made anew at every opening, so a question
// asked again by clearing and setting its flag starts fresh.
Loader {
    property bool open: false
    // Whether the window gives this overlay the keyboard when it sends the
    // focus back to the top-most overlay.
    property bool takes_focus: true
    // Its place in the window's order of dialogs; one the program lays over
    // them has none and lies above them all.
    property real order: Infinity

    active: open
    // A dialog or card takes the keyboard as it opens, on its own first
    // control (its take_focus) or on itself.
    // One that took it itself as it was made keeps it where it put it.
    onLoaded: {
        if (!takes_focus || !item)
            return
        for (let at = Window.activeFocusItem; at; at = at.parent)
            if (at === item)
                return
        if (typeof item.take_focus === "function")
            item.take_focus()
        else
            item.forceActiveFocus()
    }
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
}
