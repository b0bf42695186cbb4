import QtQuick
import Orvanel.Ui

// The preview's message in the middle of the frame, with "Loading…" above it
// while a picture is decoded.
Item {
    id: root
    objectName: "previewMessage"
    Column {
        x: 16
        width: Math.max(0, root.width - 32)
        anchors.verticalCenter: parent.verticalCenter
        topPadding: 16
        bottomPadding: 16
        spacing: 8
        Loader {
            objectName: "loadingHost"
            active: PreviewState.content_kind === 5
            width: parent.width
            sourceComponent: Text {
                objectName: "loadingText"
                text: qsTr("Loading…")
                color: Theme.text_secondary
                font.family: Theme.text_font
                horizontalAlignment: Text.AlignHCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            objectName: "messageText"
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
