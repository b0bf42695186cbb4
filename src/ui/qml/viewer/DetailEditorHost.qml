import QtQuick
import Orvanel.Ui

// The Details page: the heading, the rows of the chosen items' details
// (information first, then the editable ones) in a scroll area, the status
// line and the buttons "Revert" and "Save". Edits go straight to the
// application, which keeps them.
Item {
    id: root
    objectName: "detailsForm"
    readonly property real buttons_height: 24

    Text {
        id: title
        objectName: "detailsTitle"
        width: root.width
        text: PreviewState.details_title
        color: Theme.text
        font.family: Theme.text_font
        font.weight: 600
        elide: Text.ElideRight
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    ScrollArea {
        id: area
        objectName: "detailsRowsArea"
        y: title.height + 8
        width: Math.max(50, root.width)
        height: Math.max(50, root.height - y - 8 - status.height - 8 - root.buttons_height)
        flickable: rows
        ListView {
            id: rows
            objectName: "detailsRows"
            anchors.fill: parent
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            contentWidth: Math.max(width, 92 + 8 + 120 + 8)
            model: PreviewState.details_rows
            delegate: DetailRowView {
                width: rows.contentWidth - 8
                row_index: index
                hint: model.hint
                label: model.label
                value: model.value
                kind: model.kind
                stars: model.stars
                mixed: model.mixed
            }
        }
    }
    Text {
        id: status
        objectName: "detailsStatus"
        y: area.y + area.height + 8
        width: root.width
        text: PreviewState.details_status
        color: PreviewState.details_error ? Theme.error : Theme.text_secondary
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_12
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Row {
        objectName: "detailsButtons"
        anchors.right: parent.right
        y: status.y + status.height + 8
        height: root.buttons_height
        spacing: 8
        Button {
            objectName: "revertButton"
            text: qsTr("Revert")
            compact: true
            enabled: PreviewState.details_dirty
            onClicked: PreviewState.details_refresh()
        }
        Button {
            objectName: "saveButton"
            text: qsTr("Save")
            compact: true
            style: ButtonStyle.Accent
            enabled: PreviewState.details_dirty
            onClicked: PreviewState.details_save()
        }
    }
}
