import QtQuick
import Orvanel.Ui

// One side of a copy conflict: its caption ("New" or "Already there") with
// its badge, the item's thumbnail (its glyph until one came), name, folder, size and date; the size and the
// date are bold where the two sides differ.
Rectangle {
    id: root
    property var item
    property bool is_folder: false
    readonly property color grey: Theme.dark ? "#c8c8c8" : "#5c5c5c"
    readonly property color strong: Theme.dark ? "#ffffff" : "#1a1a1a"

    implicitHeight: column.implicitHeight + 24
    color: Theme.surface_raised
    border.width: 1
    border.color: Theme.dark ? "#333333" : "#e5e5e5"
    radius: 4

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 4

        Item {
            width: parent.width
            height: 18
            Text {
                objectName: "conflictCaption"
                width: parent.width - (badge.visible ? badge.width + 8 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: root.item ? root.item.label : ""
                elide: Text.ElideRight
                color: root.grey
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                font.weight: 600
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                id: badge
                objectName: "conflictBadge"
                visible: !!root.item && root.item.badge !== ""
                x: parent.width - width
                width: badgeText.implicitWidth + 12
                height: 18
                radius: 4
                color: Theme.selection
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.item ? root.item.badge : ""
                    color: root.strong
                    font.pixelSize: Theme.scaled_12
                    font.family: Theme.text_font
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        Item {
            id: pictureArea
            readonly property var thumbnail: root.item ? root.item.thumbnail : undefined
            readonly property real picture_width: thumbnail ? Pictures.width(thumbnail) : 0
            readonly property real picture_height: thumbnail ? Pictures.height(thumbnail) : 0
            readonly property bool has_picture: picture_width > 0 && picture_height > 0
            // Scaled to fit the 96-px square, proportions kept.
            readonly property real fit: has_picture ? Math.min(96 / picture_width, 96 / picture_height) : 0
            width: parent.width
            height: 96
            Loader {
                active: pictureArea.has_picture
                visible: active
                x: (parent.width - width) / 2
                y: (96 - height) / 2
                width: pictureArea.picture_width * pictureArea.fit
                height: pictureArea.picture_height * pictureArea.fit
                sourceComponent: PictureItem {
                    objectName: "conflictThumbnail"
                    image: pictureArea.thumbnail
                    Accessible.role: Accessible.Graphic
                }
            }
            Loader {
                active: !pictureArea.has_picture
                visible: active
                x: (parent.width - 64) / 2
                y: 16
                width: 64
                height: 64
                sourceComponent: root.is_folder ? folderGlyph : fileGlyph
            }
            Component {
                id: folderGlyph
                FolderIcon {}
            }
            Component {
                id: fileGlyph
                FileIcon { color: root.grey }
            }
        }
        Text {
            objectName: "conflictName"
            width: parent.width
            text: root.item ? root.item.name : ""
            horizontalAlignment: Text.AlignLeft  // at the start in either direction of writing
            elide: Text.ElideRight
            color: root.strong
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "conflictFolder"
            width: parent.width
            text: root.item ? root.item.location : ""
            elide: Text.ElideRight
            color: root.grey
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "conflictSize"
            text: root.item ? root.item.size : ""
            color: root.strong
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            font.weight: root.item && root.item.sizes_differ ? 600 : 400
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "conflictDate"
            text: root.item ? root.item.date : ""
            color: root.strong
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            font.weight: root.item && root.item.dates_differ ? 600 : 400
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
