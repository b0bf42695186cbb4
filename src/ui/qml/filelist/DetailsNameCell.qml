import QtQuick
import Orvanel.Ui

// The Name cell of a Details row: indented by the item's depth, the folder
// expander (while expanders are shown), the icon with the label mark, the
// name and the cloud badge, or the in-place editor after the icon.
Item {
    id: root
    property var row: FileList.empty_row
    property bool show_expanders: false
    property bool editing: false
    property var rename_state
    readonly property real start: 8 + 16 * row.depth
    readonly property real icon_x: start + (root.show_expanders ? 24 : 0)
    readonly property real name_x: icon_x + 24

    signal expand_toggled()
    signal rename_edited(string text)
    signal rename_finished(int code, string text)

    readonly property bool badge: row.cloud > 0 && !root.editing

    height: Theme.row_height

    // The expander, made only on a folder's row: a file's row has no chevron,
    // nothing to press, and nothing for assistive technology there.
    Loader {
        active: root.show_expanders && root.row.is_folder
        x: root.start
        sourceComponent: FolderExpander {
            name: root.row.name
            is_folder: root.row.is_folder
            expanded: root.row.expanded
            onToggle: root.expand_toggled()
        }
    }
    Image {
        id: picture
        x: root.icon_x
        y: (Theme.row_height - 16) / 2
        width: 16
        height: 16
        source: root.row.icon
        visible: status === Image.Ready
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 16
        sourceSize.height: 16
        Accessible.role: Accessible.Graphic
    }
    // Until the picture is ready: the drawn folder or page.
    FileIcon {
        visible: picture.status !== Image.Ready
        folder: root.row.is_folder
        x: root.icon_x
        y: (Theme.row_height - 16) / 2
        width: 16
        height: 16
        color: Theme.text_secondary
    }
    // The label mark, made only on a labelled item's row.
    Loader {
        active: root.row.label_colour !== 0
        x: root.icon_x + 10
        y: Theme.row_height / 2 + 1
        sourceComponent: Rectangle {
            width: 9
            height: 9
            radius: 4.5
            color: FileList.packed_colour(root.row.label_colour)
            border.width: 1.5
            border.color: Theme.surface
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTranslate("FileList", "Label: %1").arg(root.row.label)
            Accessible.ignored: !visible
        }
    }
    Text {
        id: name_text
        visible: !root.editing
        x: root.name_x
        // As wide as the name only where the badge follows it; else the cell's
        // room, so that the text is laid out once, at that width.
        width: Math.max(0, root.badge ? Math.min(implicitWidth, root.width - root.name_x - 8 - 24)
                                      : root.width - root.name_x - 8)
        height: Theme.row_height
        text: root.row.name
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        font.weight: root.row.label_bold ? 600 : 400
        color: root.row.hidden ? Theme.text_secondary : Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: root.row.name
    }
    // The cloud badge and the in-place editor, made only on a row that shows either.
    Loader {
        active: root.badge || root.editing
        sourceComponent: Item {
            Loader {
                active: root.badge
                x: name_text.x + name_text.width + 8
                y: (Theme.row_height - 16) / 2
                sourceComponent: CloudGlyph {
                    readonly property int cloud: root.row.cloud
                    width: 16
                    height: 16
                    color: cloud === 3 ? Theme.accent : Theme.text_secondary
                    fill: cloud === 1 ? "transparent" : color
                    Accessible.role: Accessible.Graphic
                    Accessible.name: cloud === 1 ? qsTranslate("FileList", "Online only")
                        : cloud === 2 ? qsTranslate("FileList", "On this device")
                        : qsTranslate("FileList", "Always on this device")
                }
            }
            Loader {
                active: root.editing
                x: root.name_x
                y: (Theme.row_height - 24) / 2
                width: Math.max(96, root.width - root.name_x - 8)
                sourceComponent: InlineRenameEditor {
                    request: root.rename_state
                    onRename_edited: text => root.rename_edited(text)
                    onRename_finished: (code, text) => root.rename_finished(code, text)
                }
            }
        }
    }
}
