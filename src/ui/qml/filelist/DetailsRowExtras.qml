import QtQuick
import Orvanel.Ui

// What only some Details rows show in the Name cell: the label mark on the
// icon, the cloud badge after the name and the in-place editor after the
// icon. Made by the row in its Name cell while its cells have one of them to
// show (DetailsCells.extras), and dropped after.
Item {
    id: extras
    property DetailsRow host: null
    readonly property DetailsCells cells: host ? host.row_cells : null
    Loader {
        active: extras.host !== null && extras.host.row !== null && extras.host.row.label_colour !== 0
        x: extras.cells ? extras.cells.icon_x + 10 : 0
        y: Theme.row_height / 2 + 1
        sourceComponent: Rectangle {
            width: 9
            height: 9
            radius: 4.5
            color: extras.host && extras.host.row ? FileList.packed_colour(extras.host.row.label_colour) : "transparent"
            border.width: 1.5
            border.color: Theme.surface
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTranslate("FileList", "Label: %1").arg(extras.host && extras.host.row ? extras.host.row.label : "")
            Accessible.ignored: !visible
        }
    }
    Loader {
        active: extras.cells !== null && extras.cells.badge
        x: extras.cells ? extras.cells.name_start + extras.cells.name_drawn_width + 8 : 0
        y: extras.host ? (extras.host.height - 16) / 2 : 0
        sourceComponent: CloudGlyph {
            readonly property int cloud: extras.host && extras.host.row ? extras.host.row.cloud : 0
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
        active: extras.host !== null && extras.host.editing
        x: extras.cells ? extras.cells.name_start : 0
        y: (Theme.row_height - 24) / 2
        width: Math.max(96, (extras.host ? extras.host.name_place.width : 0) - (extras.cells ? extras.cells.name_start : 0) - 8)
        sourceComponent: InlineRenameEditor {
            request: extras.host.view.rename_editor
            onRename_edited: text => extras.host.view.rename_edited(text)
            onRename_finished: (code, text) => extras.host.view.rename_finished(extras.host.row_index, code, text)
        }
    }
}
