import QtQuick
import Orvanel.Ui

// The window's own Open or Save dialog, for desktops that offer none: the
// folder with a button to its parent, the folders and the files of the one
// file type in it, the name field, and the answer buttons. A click picks a
// row, a double click or Return opens a folder or takes a file, Backspace in
// the list goes up. Everything shown comes from the chooser's state; every
// action is one of its requests. It lies over the window's other dialogs.
Item {
    id: host
    // Set by the application as it makes the chooser; without it nothing shows.
    property PathChooserState chooser: null
    // As the window's dialog hosts: it takes the keyboard when the window
    // sends the focus back to the top-most overlay.
    readonly property bool takes_focus: true
    readonly property Item item: frameLoader.item

    anchors.fill: parent
    // Keys the chooser didn't use never reach the window's own keys.
    Keys.onPressed: event => event.accepted = true
    Keys.onReleased: event => event.accepted = true

    Loader {
        id: frameLoader
        anchors.fill: parent
        active: host.chooser !== null
        sourceComponent: Component {
            DialogFrame {
                id: frame
                objectName: "pathChooser"
                title: host.chooser.title
                largest_width: Math.max(1, Math.min(720, width - 48))
                largest_height: Math.max(1, Math.min(520, height - 48))
                // The name field, where a path can be typed, in both kinds.
                first_focus: nameField
                onDeclined: host.chooser.cancel()

                readonly property color strong_text: Theme.dark ? "#ffffff" : "#1a1a1a"

                Item {
                    id: body
                    x: 24
                    width: Math.max(0, parent.width - 48)
                    height: parent.height

                    Text {
                        id: title
                        objectName: "pathChooserTitle"
                        y: 24
                        width: body.width
                        text: host.chooser.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: frame.strong_text
                        font.pixelSize: Theme.scaled_20
                        font.family: Theme.text_font
                        font.weight: 600
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Button {
                        id: up
                        objectName: "pathChooserUp"
                        y: title.y + title.height + 12
                        show_icon: true
                        icon: 3
                        compact: true
                        tooltip: host.chooser.up_text
                        onClicked: host.chooser.go_up()
                    }
                    Text {
                        objectName: "pathChooserFolder"
                        x: up.width + 8
                        y: up.y
                        width: Math.max(0, body.width - x)
                        height: up.height
                        text: host.chooser.folder
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        verticalAlignment: Text.AlignVCenter
                        color: frame.strong_text
                        font.pixelSize: Theme.scaled_14
                        font.family: Theme.text_font
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Rectangle {
                        id: listFrame
                        y: up.y + up.height + 8
                        width: body.width
                        height: Math.max(50, nameRow.y - 12 - y)
                        color: "transparent"
                        radius: 4
                        border.width: 1
                        border.color: Theme.dark ? "#333333" : "#e5e5e5"

                        ScrollArea {
                            objectName: "pathChooserList"
                            x: 1
                            y: 1
                            width: Math.max(0, listFrame.width - 2)
                            height: Math.max(0, listFrame.height - 2)
                            flickable: list
                            Accessible.role: Accessible.List
                            Accessible.name: host.chooser.list_label

                            ListView {
                                id: list
                                anchors.fill: parent
                                clip: true
                                focus: true
                                activeFocusOnTab: true
                                boundsBehavior: Flickable.StopAtBounds
                                keyNavigationEnabled: true
                                model: host.chooser.rows
                                currentIndex: host.chooser.current
                                onCurrentIndexChanged: host.chooser.current = currentIndex
                                Keys.onReturnPressed: host.chooser.open_row(currentIndex)
                                Keys.onEnterPressed: host.chooser.open_row(currentIndex)
                                Keys.onPressed: event => {
                                    if (event.key === Qt.Key_Backspace) {
                                        host.chooser.go_up()
                                        event.accepted = true
                                    }
                                }
                                delegate: Rectangle {
                                    id: row
                                    required property int index
                                    required property string name
                                    required property bool folder
                                    required property string detail
                                    width: list.width
                                    height: Theme.row_height
                                    color: ListView.isCurrentItem ? Theme.selection
                                           : pointer.containsMouse ? Theme.fill_hover : "transparent"
                                    Accessible.role: Accessible.ListItem
                                    Accessible.name: name
                                    Accessible.selected: ListView.isCurrentItem

                                    Icon {
                                        x: 8
                                        y: (row.height - 16) / 2
                                        width: 16
                                        height: 16
                                        kind: row.folder ? 63 : 43
                                        color: Theme.text_secondary
                                    }
                                    Text {
                                        x: 32
                                        width: Math.max(0, row.width - x - 8 - size.width - 12)
                                        height: row.height
                                        text: row.name
                                        horizontalAlignment: Text.AlignLeft  // beside the icon in either direction of writing
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        verticalAlignment: Text.AlignVCenter
                                        color: frame.strong_text
                                        font.pixelSize: Theme.scaled_14
                                        font.family: Theme.text_font
                                    }
                                    HintText {
                                        id: size
                                        x: row.width - 8 - width
                                        height: row.height
                                        text: row.detail
                                        verticalAlignment: Text.AlignVCenter
                                    }
                                    MouseArea {
                                        id: pointer
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        onClicked: {
                                            host.chooser.current = row.index
                                            list.forceActiveFocus()
                                        }
                                        onDoubleClicked: host.chooser.open_row(row.index)
                                    }
                                }
                            }
                        }
                    }
                    Item {
                        id: nameRow
                        y: body.height - 16 - height
                        width: body.width
                        height: nameField.height

                        Text {
                            id: nameLabel
                            height: 32
                            text: host.chooser.name_label
                            textFormat: Text.PlainText
                            verticalAlignment: Text.AlignVCenter
                            color: frame.strong_text
                            font.pixelSize: Theme.scaled_14
                            font.family: Theme.text_font
                        }
                        TextField {
                            id: nameField
                            objectName: "pathChooserName"
                            x: nameLabel.width + 12
                            width: Math.max(120, body.width - x - 12 - filter.width)
                            text: host.chooser.name
                            error: host.chooser.message
                            accessible_label: host.chooser.name_label
                            onEdited: t => host.chooser.name = t
                            onAccepted: host.chooser.accept()
                            onEscape_pressed: host.chooser.cancel()
                        }
                        HintText {
                            id: filter
                            objectName: "pathChooserFilter"
                            x: body.width - width
                            height: 32
                            text: host.chooser.filter_text
                            verticalAlignment: Text.AlignVCenter
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                footer_end: [
                    Button {
                        objectName: "pathChooserCancel"
                        text: host.chooser.cancel_text
                        onClicked: host.chooser.cancel()
                    },
                    Button {
                        objectName: "pathChooserAccept"
                        style: ButtonStyle.Accent
                        text: host.chooser.accept_text
                        onClicked: host.chooser.accept()
                    }
                ]
            }
        }
    }
}
