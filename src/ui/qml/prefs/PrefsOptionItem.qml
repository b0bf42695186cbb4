import QtQuick
import Orvanel.Ui

// One option of the page: its group's heading when it differs from the row
// above (and over the first row), then the option's card. It adds no
// accessible node of its own.
Column {
    id: root
    // The row's place in PrefsState.rows and its record.
    property int row_index: 0
    property var row: ({ heading: "", label: "", value_text: "", description: "", kind: -1, edited: false,
                         not_default: false, hit: false, ticked: false })
    property bool searching: false
    readonly property bool heading_shown: row_index === 0 || ListView.section !== ListView.previousSection

    objectName: "preferencesOption" + row_index

    Loader {
        active: root.heading_shown
        width: root.width
        sourceComponent: PrefsGroupHeading { text: root.row.heading }
    }
    PrefsOptionBody {
        width: root.width
        index: root.row_index
        label: root.row.label
        value_text: root.row.value_text
        description: root.row.description
        kind: root.row.kind
        edited: root.row.edited
        not_default: root.row.not_default
        hit: root.row.hit
        ticked: root.row.ticked
        searching: root.searching
    }
}
