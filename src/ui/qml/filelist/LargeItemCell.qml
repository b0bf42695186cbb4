import QtQuick
import Orvanel.Ui

// A Large icons or Thumbnails item: the picture at the top, centred, and the
// name under it (wrapped in Large icons, one line in Thumbnails), or the
// in-place editor; half transparent while cut.
Item {
    id: root
    required property Item file_row
    readonly property var row: file_row.row
    readonly property bool thumbnails: file_row.view_mode === 5
    readonly property real picture_size: thumbnails ? file_row.thumb_size : 64
    readonly property real column_width: file_row.row_width - 12

    width: file_row.frame_width
    height: file_row.frame_height
    opacity: row.cut ? 0.5 : 1.0

    LargeItemIcon {
        x: 4 + Math.max(0, root.column_width - root.picture_size) / 2
        y: 4
        size: root.picture_size
        image: root.row.icon
        is_dir: root.row.is_folder
        plate: root.thumbnails
        fill: root.thumbnails && ThumbsState.fill
    }
    Text {
        visible: !root.file_row.editing
        x: 4
        y: root.picture_size + 8
        width: root.column_width
        height: Math.max(0, root.height - y - 4)
        text: root.row.name
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignTop
        wrapMode: root.thumbnails ? Text.NoWrap : Text.Wrap
        elide: Text.ElideRight
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        color: root.row.hidden ? Theme.text_secondary : Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Loader {
        active: root.file_row.editing
        x: 4
        y: root.picture_size + 8
        width: Math.max(96, root.column_width)
        sourceComponent: InlineRenameEditor {
            centered: true
            request: root.file_row.rename_state
            onRename_edited: text => root.file_row.rename_edited(text)
            onRename_finished: (code, text) => root.file_row.rename_finished(code, text)
        }
    }
}
