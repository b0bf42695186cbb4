import QtQuick
import Orvanel.Ui

// The update check the user started: looking (a moving bar and "Cancel"),
// then the answer: up to date, a newer version with what can be done, or a
// problem in a red title. Every button and key raises one UpdateState
// callback; the panel never changes itself.
FocusScope {
    id: root
    readonly property int status: UpdateState.status
    readonly property bool offers_update: status === 2 && UpdateState.can_update
    readonly property real card_height: column.implicitHeight + 64

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    function take_focus() { root.forceActiveFocus() }
    Component.onCompleted: root.forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            UpdateState.close()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (root.offers_update)
                UpdateState.download()
            else
                UpdateState.close()
            event.accepted = true
        }
    }

    DialogBackdrop { anchors.fill: parent }
    DropShadow {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        radius: 8
        blur: 64
        offset_y: 32
        color: Theme.dark ? "#80000000" : "#30000000"
    }
    // A modal dialog for assistive technology.
    AccessibleItem {
        id: card
        objectName: "updateCard"
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        width: 440
        height: root.card_height
        clip: true
        modal: true
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Check for updates")

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.surface
        }

        Column {
            id: column
            x: 24
            width: 392
            topPadding: 24
            bottomPadding: 24
            spacing: 12

            Text {
                objectName: "updateTitle"
                width: parent.width
                text: UpdateState.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_20
                font.weight: 600
                color: root.status === 3 ? (Theme.dark ? "#ffff99a4" : "#ffc42b1c")
                                         : (Theme.dark ? "#ffffffff" : "#ff1a1a1a")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ProgressBar {
                objectName: "updateProgress"
                visible: root.status === 0
                width: 392
                state: 4
                label: qsTr("Looking for a newer version")
            }
            Text {
                objectName: "updateText"
                width: parent.width
                text: UpdateState.text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_14
                color: Theme.dark ? "#ffffffff" : "#ff1a1a1a"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Rectangle {
            objectName: "updateFooter"
            y: card.height - 64
            width: card.width
            height: 64
            color: Theme.surface_raised
            radius: 8

            // Square top corners; only the card's bottom corners are round.
            Rectangle {
                width: parent.width
                height: 8
                color: parent.color
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.dark ? "#ff333333" : "#ffe5e5e5"
            }
            Row {
                x: parent.width - 24 - width
                y: 16
                height: 32
                spacing: 8
                Button {
                    objectName: "updatePage"
                    visible: root.status === 2 && UpdateState.has_page
                    text: qsTr("See what's new")
                    onClicked: UpdateState.open_link()
                }
                Button {
                    objectName: "updateRetry"
                    visible: root.status === 3 && UpdateState.can_retry
                    text: qsTr("Try again")
                    onClicked: UpdateState.check()
                }
                Button {
                    objectName: "updateNow"
                    visible: root.offers_update
                    text: qsTr("Update now")
                    style: ButtonStyle.Accent
                    onClicked: UpdateState.download()
                }
                Button {
                    objectName: "updateClose"
                    text: root.status === 0 ? qsTr("Cancel") : root.status === 2 ? qsTr("Later") : qsTr("OK")
                    style: root.offers_update ? ButtonStyle.Standard : ButtonStyle.Accent
                    onClicked: UpdateState.close()
                }
            }
        }
    }
}
