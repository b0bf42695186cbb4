import QtQuick
import Orvanel.Ui

// The item in focus large over the whole window: a dimmed backdrop (a click
// on it closes) and a card with the content above a footer of name, detail
// line, the picture-window button and the key hints. It takes no keyboard
// focus: the window's keys act on it while it is open.
Item {
    id: root
    objectName: "quickPeek"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    readonly property int kind: PreviewState.content_kind
    readonly property real card_width: width * 0.84
    readonly property real card_height: height * 0.88
    readonly property real content_width: card_width - 24
    readonly property real content_height: Math.max(0, card_height - 24 - 8 - footer.height)
    readonly property string content_label: kind === 1 ? qsTr("Peek at the picture %1").arg(PreviewState.preview_title)
                                          : kind === 2 ? qsTr("Peek at the text of %1").arg(PreviewState.preview_title)
                                          : kind === 3 ? qsTr("Peek at the document %1").arg(PreviewState.preview_title)
                                          : PreviewState.message
    readonly property string key_hints: kind === 1
        ? qsTr("Arrows scroll · + and − zoom · Page Up and Page Down: previous and next file · Space or Esc closes")
        : kind === 2 ? qsTr("Arrows scroll · Page Up and Page Down: previous and next file · Space or Esc closes")
                     : qsTr("Page Up and Page Down: previous and next file · Space or Esc closes")

    Rectangle {
        objectName: "peekBackdrop"
        anchors.fill: parent
        color: "#80000000"
    }
    MouseArea {
        objectName: "peekBackdropTouch"
        anchors.fill: parent
        onClicked: PreviewState.toggle_peek()
    }
    DropShadow {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        radius: Theme.radius_large
        blur: 16
        offset_y: 8
        color: Theme.shadow
    }
    Rectangle {
        id: card
        objectName: "peekCard"
        x: root.width * 0.08
        y: root.height * 0.06
        width: root.card_width
        height: root.card_height
        color: Theme.surface
        border.width: 1
        border.color: Theme.dark ? "#333333" : "#E5E5E5"
        radius: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Quick peek")

        // Clicks on the card never reach the backdrop.
        MouseArea {
            objectName: "peekCardTouch"
            anchors.fill: parent
        }
        Item {
            id: content
            objectName: "peekContent"
            x: 12
            y: 12
            width: root.content_width
            height: root.content_height
            Accessible.role: Accessible.Graphic
            Accessible.name: root.content_label
            Item {
                objectName: "peekClip"
                anchors.fill: parent
                clip: true
                Loader {
                    anchors.fill: parent
                    active: root.kind === 1
                    sourceComponent: QuickPeekPicture {}
                }
                Loader {
                    anchors.fill: parent
                    active: root.kind === 2
                    sourceComponent: QuickPeekText {}
                }
                Loader {
                    anchors.fill: parent
                    active: root.kind === 0 || root.kind > 3
                    sourceComponent: QuickPeekMessage {}
                }
            }
        }
        Item {
            id: footer
            objectName: "peekFooter"
            x: 12
            y: card.height - 12 - height
            width: card.width - 24
            height: Math.max(titleColumn.height, hints.implicitHeight, openButton.item ? 24 : 0)
            readonly property real free_width: Math.max(0, width - hints.implicitWidth - 8
                                                        - (openButton.item ? openButton.item.implicitWidth + 8 : 0))
            Column {
                id: titleColumn
                width: footer.free_width
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "peekTitle"
                    width: parent.width
                    text: PreviewState.preview_title
                    horizontalAlignment: Text.AlignLeft  // over the hints in either direction of writing
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.text_font
                    font.weight: 600
                    color: Theme.dark ? "#FFFFFF" : "#1A1A1A"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                HintText {
                    objectName: "peekDetail"
                    width: parent.width
                    text: PreviewState.preview_note
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Loader {
                id: openButton
                x: footer.free_width + 8
                anchors.verticalCenter: parent.verticalCenter
                active: PreviewState.preview_flag
                sourceComponent: QuickPeekOpenButton {}
            }
            HintText {
                id: hints
                objectName: "peekHints"
                x: footer.width - width
                width: implicitWidth
                anchors.verticalCenter: parent.verticalCenter
                text: root.key_hints
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // Where a document's own preview goes: written every 150 ms while one shows.
    function report_host() {
        const at = content.mapToItem(null, 0, 0)
        PreviewState.host_x = at.x
        PreviewState.host_y = at.y
        PreviewState.host_width = root.content_width
        PreviewState.host_height = root.content_height
        PreviewState.host_moved()
    }
    Timer {
        objectName: "peekHostTimer"
        interval: 150
        repeat: true
        running: PreviewState.peek_shown && root.kind === 3
        onTriggered: root.report_host()
    }
}
