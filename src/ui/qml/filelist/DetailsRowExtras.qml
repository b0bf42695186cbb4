import QtQuick
import Orvanel.Ui

// What only some Details rows show in their Name cell, made by the row while
// it shows any of it: the label mark on the icon, the cloud badge after the
// name, and the in-place editor after the icon.
Item {
    id: extras
    property DetailsRow row: null
    // The row's cells, which place these.
    property DetailsCells cells: null

    Loader {
        active: extras.row !== null && extras.row.row !== null && extras.row.row.label_colour !== 0
        x: extras.cells ? extras.cells.icon_x + 10 : 0
        y: Theme.row_height / 2 + 1
        sourceComponent: Rectangle {
            readonly property var item: extras.row ? extras.row.row : null
            width: 9
            height: 9
            radius: 4.5
            color: item ? FileList.packed_colour(item.label_colour) : "transparent"
            border.width: 1.5
            border.color: Theme.surface
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTranslate("FileList", "Label: %1").arg(item ? item.label : "")
            Accessible.ignored: !visible
        }
    }
    Loader {
        active: extras.cells !== null && extras.cells.badge
        x: extras.cells ? extras.cells.name_start + extras.cells.name_drawn_width + 8 : 0
        y: (Theme.row_height - 16) / 2
        sourceComponent: CloudGlyph {
            readonly property int cloud: extras.row && extras.row.row ? extras.row.row.cloud : 0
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
        active: extras.row !== null && extras.row.editing
        x: extras.cells ? extras.cells.name_start : 0
        y: (Theme.row_height - 24) / 2
        width: Math.max(96, (extras.cells ? extras.cells.name_width - extras.cells.name_start : 0) - 8)
        sourceComponent: InlineRenameEditor {
            request: extras.row.view.rename_editor
            onRename_edited: text => extras.row.view.rename_edited(text)
            onRename_finished: (code, text) => extras.row.view.rename_finished(extras.row.row_index, code, text)
        }
    }
}
