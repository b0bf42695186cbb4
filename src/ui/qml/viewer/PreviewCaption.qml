import QtQuick
import Orvanel.Ui

// The item's name (semibold) over its details line, both cut with an ellipsis.
Column {
    objectName: "previewCaption"
    Text {
        objectName: "captionName"
        width: parent.width
        text: PreviewState.preview_title
        horizontalAlignment: Text.AlignLeft  // over the details line in either direction of writing
        color: Theme.text
        font.family: Theme.text_font
        font.weight: 600
        elide: Text.ElideRight
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    HintText {
        objectName: "captionNote"
        width: parent.width
        text: PreviewState.preview_note
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
