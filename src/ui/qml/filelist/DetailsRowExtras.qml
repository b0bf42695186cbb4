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
    Loader {
        active: extras.row.row !== null && extras.row.row.label_colour !== 0
        x: extras.cells.icon_x + 10
        y: Theme.row_height / 2 + 1
        sourceComponent: Rectangle {
            width: 9
            height: 9
            radius: 4.5
            color: extras.row.row ? FileList.packed_colour(extras.row.row.label_colour) : "transparent"
            border.width: 1.5
            border.color: Theme.surface
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTranslate("FileList", "Label: %1").arg(extras.row.row ? extras.row.row.label : "")
            Accessible.ignored: !visible
        }
    }
    Loader {
        active: extras.cells.badge
        x: extras.cells.name_start + extras.cells.name_drawn_width + 8
        y: (extras.row.height - 16) / 2
        sourceComponent: CloudGlyph {
            readonly property int cloud: extras.row.row ? extras.row.row.cloud : 0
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
        active: extras.row.editing
        x: extras.cells.name_start
        y: (Theme.row_height - 24) / 2
        width: Math.max(96, extras.cells.name_width - extras.cells.name_start - 8)
        // The editor's type loads at the first renaming, not with the rows.
        function make() {
            setSource("InlineRenameEditor.qml", {
                request: Qt.binding(() => extras.row.view.rename_editor)
            })
        }
        Component.onCompleted: if (active) make()
        onActiveChanged: if (active && source.toString() === "") make()
        onLoaded: {
            item.rename_edited.connect(text => extras.row.view.rename_edited(text))
            item.rename_finished.connect((code, text) => extras.row.view.rename_finished(extras.row.row_index, code, text))
        }
    }
}
