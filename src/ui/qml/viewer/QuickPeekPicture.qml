import QtQuick
import Orvanel.Ui

// The quick peek's picture: fitted to the card (a small one enlarged), then
// magnified by PreviewState.zoom, centred while smaller than the view, moved
// 48 px per arrow request; a double click on it opens the picture window.
ScrollArea {
    id: root
    objectName: "peekPicture"
    flickable: view
    readonly property int picture_width: Pictures.width(PreviewState.picture)
    readonly property int picture_height: Pictures.height(PreviewState.picture)
    readonly property real fit_scale: picture_width > 0 && picture_height > 0
                                      ? Math.min(width / picture_width, height / picture_height) : 1
    readonly property real shown_width: picture_width * fit_scale * PreviewState.zoom
    readonly property real shown_height: picture_height * fit_scale * PreviewState.zoom
    readonly property real content_width: Math.max(width, shown_width)
    readonly property real content_height: Math.max(height, shown_height)

    // Another width (a zoom step, another picture): the middle of the picture
    // goes to the middle of the view.
    onShown_widthChanged: {
        view.contentX = -Math.min((width - Math.max(width, shown_width)) / 2, 0)
        view.contentY = -Math.min((height - Math.max(height, shown_height)) / 2, 0)
    }
    Connections {
        target: PreviewState
        function onPan_requestChanged() {
            view.contentX = -Math.max(root.width - root.content_width,
                                      Math.min(-view.contentX - 48 * PreviewState.pan_x, 0))
            view.contentY = -Math.max(root.height - root.content_height,
                                      Math.min(-view.contentY - 48 * PreviewState.pan_y, 0))
        }
    }

    Flickable {
        id: view
        objectName: "peekPictureView"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: root.content_width
        contentHeight: root.content_height
        PictureItem {
            objectName: "peekImage"
            image: PreviewState.picture
            x: (root.content_width - root.shown_width) / 2
            y: (root.content_height - root.shown_height) / 2
            width: root.shown_width
            height: root.shown_height
            Accessible.role: Accessible.Graphic
            MouseArea {
                objectName: "peekImageTouch"
                anchors.fill: parent
                onDoubleClicked: PreviewState.open_picture()
            }
        }
    }
}
