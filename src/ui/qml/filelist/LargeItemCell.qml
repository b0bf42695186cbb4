import QtQuick
import Orvanel.Ui

// A Large icons or Thumbnails item: the picture at the top, centred, and the
// name under it (wrapped in Large icons, one line in Thumbnails), or the
// in-place editor; half transparent while cut.
Item {
    id: root
    // A line whose model row has gone (waiting in its view's pool, or going
    // away) reads its roles as undefined a moment: they show as empty.
    property var row: FileList.empty_row
    property int view_mode: 1
    property bool editing: false
    property var rename_state
    property real thumb_size: 128

    signal rename_edited(string text)
    signal rename_finished(int code, string text)
    readonly property bool thumbnails: root.view_mode === 5
    readonly property real picture_size: thumbnails ? root.thumb_size : 64
    // The frame is 4 px narrower than the row, the column 12.
    readonly property real column_width: root.width - 8

    opacity: row.cut ? 0.5 : 1.0

    // The picture, the name and the editor take their places from here when
    // the picture's size, the column's width or the height change: each cell
    // of the view has these few handlers in place of a binding on each place.
    function place() {
        const p = root.picture_size
        const w = root.column_width
        icon.x = 4 + Math.max(0, w - p) / 2
        name_text.y = p + 8
        name_text.width = w
        name_text.height = Math.max(0, root.height - p - 12)
        editor.y = p + 8
        editor.width = Math.max(96, w)
    }
    onPicture_sizeChanged: place()
    onColumn_widthChanged: place()
    onHeightChanged: place()

    LargeItemIcon {
        id: icon
        x: 4
        y: 4
        size: root.picture_size
        image: root.row.icon ?? ""
        is_dir: root.row.is_folder === true
        plate: root.thumbnails
        fill: root.thumbnails && ThumbsState.fill
    }
    Text {
        id: name_text
        visible: !root.editing
        x: 4
        y: 8
        text: root.row.name ?? ""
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
        id: editor
        active: root.editing
        x: 4
        y: 8
        width: 96
        sourceComponent: InlineRenameEditor {
            centered: true
            request: root.rename_state
            onRename_edited: text => root.rename_edited(text)
            onRename_finished: (code, text) => root.rename_finished(code, text)
        }
    }
}
