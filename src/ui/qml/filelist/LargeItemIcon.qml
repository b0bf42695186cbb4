import QtQuick
import Orvanel.Ui

// The square picture of an item: its icon or thumbnail when loaded, else the
// folder or file glyph at three quarters of the square, on a plate for
// thumbnails.
Item {
    id: root
    property real size: 0
    property string image: ""
    property bool is_dir: false
    property bool fill: false
    property bool plate: false
    readonly property bool loaded: picture.status === Image.Ready

    width: size
    height: size

    Rectangle {
        visible: root.plate
        width: root.size
        height: root.size
        radius: 4
        color: Theme.surface_raised
    }
    Image {
        id: picture
        width: root.size
        height: root.size
        source: root.image
        visible: root.loaded
        asynchronous: true
        fillMode: root.fill ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        clip: root.fill
        sourceSize.width: root.size
        sourceSize.height: root.size
    }
    Loader {
        active: !root.loaded
        x: root.size * 0.125
        y: root.size * 0.125
        width: root.size * 0.75
        height: root.size * 0.75
        sourceComponent: root.is_dir ? folder_glyph : file_glyph
    }
    Component {
        id: folder_glyph
        FolderIcon {}
    }
    Component {
        id: file_glyph
        FileIcon {
            color: Theme.text_secondary
        }
    }
}
