import QtQuick
import Orvanel.Ui

// A List or Small icons item: a 16-px icon (or glyph) and the name, or the
// in-place editor in the name's place; half transparent while cut.
Item {
    id: root
    // A line whose model row has gone (waiting in its view's pool, or going
    // away) reads its roles as undefined a moment: they show as empty.
    property var row: FileList.empty_row
    property bool editing: false
    property var rename_state

    signal rename_edited(string text)
    signal rename_finished(int code, string text)

    opacity: row.cut ? 0.5 : 1.0

    Image {
        id: picture
        x: 8
        y: (root.height - 16) / 2
        width: 16
        height: 16
        source: root.row.icon ?? ""
        visible: status === Image.Ready
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 16
        sourceSize.height: 16
    }
    Loader {
        active: picture.status !== Image.Ready
        x: 8
        y: (root.height - 16) / 2
        width: 16
        height: 16
        sourceComponent: root.row.is_folder ? folder_glyph : file_glyph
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
    Text {
        visible: !root.editing
        x: 32
        width: root.width - 40
        height: root.height
        text: root.row.name ?? ""
        textFormat: Text.PlainText
        // Beside the icon in either direction of writing (a Text left to itself
        // puts a name written right to left at the far end of its room).
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        color: root.row.hidden ? Theme.text_secondary : Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    // The editor's place is worked out only while it is there.
    Loader {
        active: root.editing
        x: 32
        sourceComponent: InlineRenameEditor {
            y: (root.height - 24) / 2
            width: Math.max(96, root.width - 40)
            request: root.rename_state
            onRename_edited: text => root.rename_edited(text)
            onRename_finished: (code, text) => root.rename_finished(code, text)
        }
    }
}
