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

    // The square and its parts take a new size, the fill and the plate from
    // these handlers: each cell of an icon view has one, so they spare the
    // bindings (and their dependencies) that would follow each.
    onSizeChanged: {
        const s = root.size
        root.width = s
        root.height = s
        plate_box.width = s
        plate_box.height = s
        picture.width = s
        picture.height = s
        picture.sourceSize = Qt.size(s, s)
        glyph.x = s * 0.125
        glyph.y = s * 0.125
        glyph.width = s * 0.75
        glyph.height = s * 0.75
    }
    onFillChanged: {
        picture.fillMode = root.fill ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        picture.clip = root.fill
    }
    onPlateChanged: plate_box.visible = root.plate

    Rectangle {
        id: plate_box
        visible: false
        radius: 4
        color: Theme.surface_raised
    }
    Image {
        id: picture
        source: root.image
        visible: root.loaded
        asynchronous: true
        fillMode: Image.PreserveAspectFit
    }
    Loader {
        id: glyph
        active: !root.loaded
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
