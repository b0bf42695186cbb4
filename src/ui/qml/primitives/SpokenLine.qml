import QtQuick
import Orvanel.Ui

// What assistive technology hears of a message line inside a card or panel
// (a wrong password, what Find found): laid over the line's text item as its
// child, it is a notification named by that text, spoken as it comes and
// again when the text changes while `spoken` holds; an empty line says
// nothing. The text item itself is kept from assistive technology.
//
//   Text { id: line; Accessible.ignored: true; SpokenLine { text: line.text } }
AccessibleItem {
    id: root
    property string text: ""
    // Off while the text is only progress (a search counting what it found).
    property bool spoken: true
    // Whether a text there as the line comes is spoken too (a card opened on
    // its error), or only the texts it changes to (a panel's standing hint).
    property bool told_at_start: true

    anchors.fill: parent
    Accessible.role: Accessible.Notification
    Accessible.name: text
    Accessible.ignored: text === "" || !parent.visible

    function tell() {
        if (root.spoken && root.text !== "" && root.parent.visible)
            root.announce()
    }
    Component.onCompleted: if (told_at_start) Qt.callLater(root.tell)
    onTextChanged: Qt.callLater(root.tell)
    onSpokenChanged: Qt.callLater(root.tell)
}
