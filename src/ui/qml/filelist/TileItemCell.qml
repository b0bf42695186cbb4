import QtQuick
import Orvanel.Ui

// A Tiles item: a 48-px picture at the left and, centred beside it, the name
// (or the in-place editor), the type and the size; half transparent while cut.
Item {
    id: root
    // A line whose model row has gone (waiting in its view's pool, or going
    // away) reads its roles as undefined a moment: they show as empty.
    property var row: FileList.empty_row
    property bool editing: false
    property var rename_state

    signal rename_edited(string text)
    signal rename_finished(int code, string text)
    // The room of the name, type and size: the frame less the picture's column
    // (the frame is 4 px narrower than the row).
    readonly property real block_width: Math.max(root.editing ? 96 : 0, root.width - 76)

    opacity: row.cut ? 0.5 : 1.0

    LargeItemIcon {
        x: 8
        y: (root.height - 48) / 2
        size: 48
        image: root.row.icon ?? ""
        is_dir: root.row.is_folder === true
    }
    Column {
        x: 68
        width: root.block_width
        y: (root.height - implicitHeight) / 2

        Text {
            visible: !root.editing
            width: root.block_width
            text: root.row.name ?? ""
            textFormat: Text.PlainText
            // Beside the picture in either direction of writing, as the type and size below.
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            color: root.row.hidden ? Theme.text_secondary : Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            active: root.editing
            visible: active
            width: root.block_width
            height: active ? 24 : 0
            sourceComponent: InlineRenameEditor {
                request: root.rename_state
                onRename_edited: text => root.rename_edited(text)
                onRename_finished: (code, text) => root.rename_finished(code, text)
            }
        }
        Text {
            width: root.block_width
            text: root.row.type ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            color: Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            visible: (root.row.size ?? "") !== ""
            width: root.block_width
            text: root.row.size ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            color: Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
