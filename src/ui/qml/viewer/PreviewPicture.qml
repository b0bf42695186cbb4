import QtQuick
import Orvanel.Ui

// The previewed picture, fitted with an 8-px margin; a double click opens it
// in the picture window.
Item {
    objectName: "previewPicture"
    readonly property int picture_width: Pictures.width(PreviewState.picture)
    readonly property int picture_height: Pictures.height(PreviewState.picture)
    readonly property real box_width: Math.max(0, width - 16)
    readonly property real box_height: Math.max(0, height - 16)
    readonly property real fit_scale: picture_width > 0 && picture_height > 0
                                      ? Math.min(box_width / picture_width, box_height / picture_height) : 0
    PictureItem {
        objectName: "previewImage"
        image: PreviewState.picture
        width: parent.picture_width * parent.fit_scale
        height: parent.picture_height * parent.fit_scale
        x: 8 + (parent.box_width - width) / 2
        y: 8 + (parent.box_height - height) / 2
        Accessible.role: Accessible.Graphic
        MouseArea {
            objectName: "pictureTouch"
            anchors.fill: parent
            cursorShape: PreviewState.preview_flag ? Qt.PointingHandCursor : Qt.ArrowCursor
            onDoubleClicked: PreviewState.open_picture()
        }
    }
}
