import QtQuick
import Orvanel.Ui

// A Tiles item: a 48-px picture at the left and, centred beside it, the name
// (or the in-place editor), the type and the size; half transparent while cut.
Item {
    id: root
    required property Item file_row
    readonly property var row: file_row.row
    readonly property real block_width: Math.max(file_row.editing ? 96 : 0, file_row.row_width - 80)

    width: file_row.frame_width
    height: file_row.frame_height
    opacity: row.cut ? 0.5 : 1.0

    LargeItemIcon {
        x: 8
        y: (root.height - 48) / 2
        size: 48
        image: root.row.icon
        is_dir: root.row.is_folder
    }
    Column {
        x: 68
        width: root.block_width
        y: (root.height - implicitHeight) / 2

        Text {
            visible: !root.file_row.editing
            width: root.block_width
            text: root.row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            color: root.row.hidden ? Theme.text_secondary : Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            active: root.file_row.editing
            visible: active
            width: root.block_width
            height: active ? 24 : 0
            sourceComponent: InlineRenameEditor {
                request: root.file_row.rename_state
                onRename_edited: text => root.file_row.rename_edited(text)
                onRename_finished: (code, text) => root.file_row.rename_finished(code, text)
            }
        }
        Text {
            width: root.block_width
            text: root.row.type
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
            visible: root.row.size !== ""
            width: root.block_width
            text: root.row.size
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
