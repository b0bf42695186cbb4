import QtQuick
import Orvanel.Ui

// What only some Details rows show in their Name cell, made by the row as it
// comes to show one (DetailsCells.extras) and dropped as it stops: the label
// mark on the icon, the cloud badge after the name and the in-place editor
// after the icon. Placed and faded with the cells, drawn above them.
Item {
    id: extras
    required property DetailsRow row
    required property DetailsCells cells
    z: 1
    x: cells.name_x
    opacity: cells.cut ? 0.5 : 1.0
    // Dropped by the row: hidden, and its parts stop following the row at
    // once, as its deletion waits for the event loop. Meanwhile the row may
    // be renamed again (its line reused for the renamed item): an editor of
    // parts still following it would be a second one, that takes the
    // keyboard from the row's new editor and so ends the renaming.
    function drop() {
        visible = false
        label_place.active = false
        badge_place.active = false
        editor_place.active = false
        destroy()
    }
    Loader {
        id: label_place
        active: extras.cells.labelled
        x: extras.cells.icon_x + 10
        y: Theme.row_height / 2 + 1
        sourceComponent: Rectangle {
            readonly property var item_row: extras.row.row
            width: 9
            height: 9
            radius: 4.5
            color: item_row ? FileList.packed_colour(item_row.label_colour) : "transparent"
            border.width: 1.5
            border.color: Theme.surface
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTranslate("FileList", "Label: %1").arg(item_row ? item_row.label : "")
            Accessible.ignored: !visible
        }
    }
    Loader {
        id: badge_place
        active: extras.cells.badge
        x: extras.cells.name_start + extras.cells.name_drawn_width + 8
        y: (extras.row.height - 16) / 2
        sourceComponent: CloudGlyph {
            readonly property int cloud: extras.cells.cloud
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
    // The editor while the row is renamed in place: the row's editing follows
    // the view's renamed row and the row's index, so that the editor is on
    // whichever line shows the item renamed, also after lines are made anew
    // or reused for other rows. Its type loads at the first renaming.
    Loader {
        id: editor_place
        active: extras.row.editing
        x: extras.cells.name_start
        y: (Theme.row_height - 24) / 2
        width: Math.max(96, extras.cells.name_width - extras.cells.name_start - 8)
        function make() {
            setSource("InlineRenameEditor.qml", {
                request: Qt.binding(() => extras.row.view.rename_editor)
            })
        }
        Component.onCompleted: if (active && source.toString() === "") make()
        onActiveChanged: if (active && source.toString() === "") make()
        onLoaded: {
            const row = extras.row
            item.rename_edited.connect(text => row.view.rename_edited(text))
            item.rename_finished.connect((code, text) => row.view.rename_finished(row.row_index, code, text))
        }
    }
}
