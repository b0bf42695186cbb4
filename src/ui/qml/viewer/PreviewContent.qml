import QtQuick
import Orvanel.Ui

// The Preview page: the framed view of the item (picture, text or message),
// the caption under it and "Open in the picture viewer". While a document
// preview is hosted (kind 3) it reports the frame's place every 150 ms.
Item {
    id: root
    objectName: "previewContent"
    readonly property real content_width: width
    readonly property bool caption_shown: PreviewState.content_kind !== 0
    readonly property bool button_shown: PreviewState.preview_flag
    readonly property real caption_height: caption.item ? caption.item.implicitHeight : 0
    readonly property real button_height: button.item ? Math.max(24, button.item.implicitHeight) : 0
    readonly property real frame_height: Math.max(0, height - (caption_shown ? caption_height + 8 : 0)
                                                  - (button_shown ? button_height + 8 : 0))
    readonly property bool host_shown: PreviewState.shown && !PreviewState.peek_shown && PreviewState.content_kind === 3
    readonly property int kind: PreviewState.content_kind

    Rectangle {
        id: frame
        objectName: "previewFrame"
        width: root.content_width
        height: root.frame_height
        color: Theme.background
        radius: 4
        clip: true
        Accessible.role: Accessible.Graphic
        Accessible.name: root.kind === 1 ? qsTr("Picture of %1").arg(PreviewState.preview_title)
                         : root.kind === 2 ? qsTr("Text of %1").arg(PreviewState.preview_title)
                         : root.kind === 3 ? qsTr("Document preview of %1").arg(PreviewState.preview_title)
                         : PreviewState.message
        Loader {
            objectName: "pictureView"
            active: root.kind === 1
            anchors.fill: parent
            sourceComponent: PreviewPicture {}
        }
        Loader {
            objectName: "textView"
            active: root.kind === 2
            anchors.fill: parent
            sourceComponent: PreviewText {}
        }
        Loader {
            objectName: "messageView"
            active: root.kind === 0 || root.kind >= 4
            anchors.fill: parent
            sourceComponent: PreviewMessage {}
        }
    }
    Loader {
        id: caption
        objectName: "captionHost"
        active: root.caption_shown
        y: root.frame_height + 8
        width: root.content_width
        height: root.caption_height
        sourceComponent: PreviewCaption {}
    }
    Loader {
        id: button
        objectName: "openButtonHost"
        active: root.button_shown
        y: root.height - root.button_height
        width: root.content_width
        height: root.button_height
        sourceComponent: PreviewOpenButton {}
    }
    Timer {
        objectName: "hostTimer"
        interval: 150
        repeat: true
        running: root.host_shown
        onTriggered: {
            const place = frame.mapToItem(null, 0, 0)
            PreviewState.host_x = place.x
            PreviewState.host_y = place.y
            PreviewState.host_width = root.content_width
            PreviewState.host_height = root.frame_height
            PreviewState.host_moved()
        }
    }
}
