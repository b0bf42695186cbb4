import QtQuick
import Orvanel.Ui

// The quick peek's message, centred in the card, with "Loading…" above it
// while a picture is read.
Item {
    id: root
    objectName: "peekMessage"
    Column {
        x: 16
        width: Math.max(0, root.width - 32)
        anchors.verticalCenter: parent.verticalCenter
        topPadding: 16
        bottomPadding: 16
        spacing: 8
        Loader {
            active: PreviewState.content_kind === 5
            width: parent.width
            sourceComponent: QuickPeekLoading {}
        }
        Text {
            objectName: "peekMessageText"
            width: parent.width
            text: PreviewState.message
            color: Theme.text_secondary
            font.family: Theme.text_font
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
