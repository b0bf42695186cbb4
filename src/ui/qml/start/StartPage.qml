import QtQuick
import Orvanel.Ui

// "Start here": the simple or the two-folder setup, five keys to know and
// "Close". Every way out raises StartState.accept with 0, 1 or 2; the page
// never closes itself.
FocusScope {
    id: root
    readonly property real card_width: Math.min(width - 32, 600)
    readonly property real inner_width: card_width - 48
    readonly property real preferred_height: 24 + column.implicitHeight + 64
    readonly property real card_height: Math.min(preferred_height, height - 32)
    readonly property bool squeezed: preferred_height > height - 32

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    // The first card takes the keyboard when the page is made; later the
    // window's focus rounds leave the focus where it is inside the page.
    function take_focus() {
        if (!root.activeFocus)
            simpleCard.forceActiveFocus()
    }
    Component.onCompleted: simpleCard.forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            StartState.accept(0)
            event.accepted = true
        }
    }

    DialogBackdrop {
        anchors.fill: parent
        MouseArea {
            anchors.fill: parent
            onPressed: root.forceActiveFocus()
        }
    }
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
        objectName: "startCard"
        x: (root.width - width) / 2
        y: Math.max((root.height - height) / 2, 16)
        width: root.card_width
        height: root.card_height
        clip: true
        modal: true
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Start here")

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.surface
        }

        MouseArea {
            anchors.fill: parent
            onPressed: root.forceActiveFocus()
        }
        Column {
            id: column
            x: 24
            y: 24
            width: root.inner_width
            spacing: 12
            // The column gives up height below its preferred size when the
            // window is too low; the band keeps its 64 px.
            bottomPadding: 16

            Text {
                width: parent.width
                text: qsTr("Start here")
                textFormat: Text.PlainText
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_20
                font.weight: 600
                color: Theme.dark ? "#ffffffff" : "#ff1a1a1a"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            HintText {
                width: parent.width
                text: qsTr("How would you like Orvanel to look? You can change it any time.")
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item {
                id: setupRow
                readonly property real card_w: (width - 12) / 2
                width: parent.width
                height: Math.max(simpleCard.content_height + 32, twoCard.content_height + 32)

                ChoiceCard {
                    id: simpleCard
                    objectName: "simpleCard"
                    width: setupRow.card_w
                    height: setupRow.height
                    title: qsTr("Simple")
                    description: qsTr("One folder at a time and a short toolbar. Press F6 when you want a second folder beside it.")
                    selected: StartState.choice === 1
                    onClicked: StartState.accept(1)
                    KeyNavigation.tab: twoCard
                }
                ChoiceCard {
                    id: twoCard
                    objectName: "twoFoldersCard"
                    x: setupRow.card_w + 12
                    width: setupRow.card_w
                    height: setupRow.height
                    title: qsTr("Two folders")
                    description: qsTr("Two folders side by side, for copying and moving from one to the other, and the full toolbar.")
                    selected: StartState.choice === 2
                    onClicked: StartState.accept(2)
                    KeyNavigation.tab: closeButton
                }
            }
            Text {
                width: parent.width
                text: qsTr("Five keys to know")
                textFormat: Text.PlainText
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_14
                font.weight: 600
                color: Theme.dark ? "#ffffffff" : "#ff1a1a1a"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Column {
                width: parent.width
                spacing: 8
                ShortcutRow { width: parent.width; keys: "F6"; description: qsTr("A second folder beside this one, or back to one") }
                ShortcutRow { width: parent.width; keys: "Ctrl+Shift+P"; description: qsTr("Find any command, setting, folder or tab by typing") }
                ShortcutRow { width: parent.width; keys: "F2"; description: qsTr("Rename the item; Shift+F2 renames many at once") }
                ShortcutRow { width: parent.width; keys: "Ctrl+Z"; description: qsTr("Undo the last copy, move, rename or delete") }
                ShortcutRow { width: parent.width; keys: "Ctrl+T"; description: qsTr("A new tab") }
            }
        }
        Rectangle {
            objectName: "startBand"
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
            HintText {
                x: 24
                y: 16
                width: Math.max(0, closeButton.x - 8 - 24)
                height: 32
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: qsTr("Find anything (Ctrl+Shift+P) > Start here shows this again.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                id: closeButton
                objectName: "startClose"
                x: parent.width - 24 - width
                y: 16
                height: 32
                text: qsTr("Close")
                onClicked: StartState.accept(0)
                KeyNavigation.tab: simpleCard
            }
        }
    }
}
