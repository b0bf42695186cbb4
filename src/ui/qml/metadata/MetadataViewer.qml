import QtQuick
import Orvanel.Ui

// Everything the program read about one item, in groups of name and value
// lines, with "Copy all" and "Close". It holds the keyboard: Escape, Return
// and Space close it when no button takes them; a click beside it does nothing.
FocusScope {
    id: root
    objectName: "metadataViewer"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    readonly property real panel_width: Math.min(width - 48, 640)
    readonly property real panel_height: Math.min(height - 48, 560)

    // The window keeps the viewer hidden between openings: it takes the
    // keyboard only while open, and each opening starts at the top.
    // The keyboard is on Close, the answer Return and Space give.
    function take_focus() { if (MetadataState.open) closeButton.forceActiveFocus(Qt.TabFocusReason) }
    Component.onCompleted: take_focus()
    Connections {
        target: UiRevision
        function onRevisionChanged() { root.take_focus() }
    }
    Connections {
        target: MetadataState
        function onOpenChanged() {
            if (!MetadataState.open)
                return
            list.positionViewAtBeginning()
            root.take_focus()
        }
    }

    DialogBackdrop {
        objectName: "metadataBackdrop"
        anchors.fill: parent
    }
    Item {
        id: keys
        objectName: "metadataKeys"
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => {
            if (event.text === "\u001b" || event.text === "\n" || event.text === "\r" || event.text === " "
                    || event.key === Qt.Key_Escape || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                    || event.key === Qt.Key_Space) {
                MetadataState.close()
                event.accepted = true
            } else {
                event.accepted = false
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
        // A modal dialog for assistive technology.
        AccessibleItem {
            id: panel
            objectName: "metadataPanel"
            x: (root.width - width) / 2
            y: (root.height - height) / 2
            width: root.panel_width
            height: root.panel_height
            clip: true
            modal: true
            Accessible.role: Accessible.Dialog
            Accessible.name: qsTr("Meta data of %1").arg(MetadataState.title)

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: Theme.surface
            }

            Text {
                id: title
                objectName: "metadataTitle"
                x: 24
                y: 24
                width: panel.width - 48
                text: qsTr("Meta data: %1").arg(MetadataState.title)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.text_font
                font.pixelSize: 20 * Theme.scale
                font.weight: 600
                color: Theme.dark ? "#FFFFFF" : "#1A1A1A"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                id: frame
                objectName: "metadataFrame"
                x: 24
                y: title.y + title.height + 12
                width: panel.width - 48
                height: Math.max(50, panel.height - 64 - 12 - y)
                radius: 4
                color: "transparent"
                border.width: 1
                border.color: Theme.dark ? "#333333" : "#E5E5E5"

                HintText {
                    objectName: "metadataReading"
                    visible: MetadataState.reading
                    anchors.centerIn: parent
                    text: qsTr("Reading…")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
                ScrollArea {
                    anchors.fill: parent
                    anchors.margins: 1
                    flickable: list
                    ListView {
                        id: list
                        objectName: "metadataList"
                        anchors.fill: parent
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: MetadataState.rows
                        Accessible.role: Accessible.List
                        Accessible.name: qsTr("Meta data")
                        delegate: MetadataRow {
                            required property var model
                            width: list.width
                            name: model.name
                            value: model.value
                            heading: model.heading
                        }
                    }
                }
            }
            Rectangle {
                objectName: "metadataFooter"
                y: panel.height - 64
                width: panel.width
                height: 64
                color: Theme.surface_raised
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.dark ? "#333333" : "#E5E5E5"
                }
                Button {
                    objectName: "metadataCopy"
                    x: 24
                    y: 16
                    height: 32
                    text: qsTr("Copy all")
                    enabled: !MetadataState.reading
                    onClicked: MetadataState.copy()
                }
                Button {
                    id: closeButton
                    objectName: "metadataClose"
                    x: parent.width - 24 - width
                    y: 16
                    height: 32
                    text: qsTr("Close")
                    style: ButtonStyle.Accent
                    onClicked: MetadataState.close()
                }
            }
        }
    }
}
