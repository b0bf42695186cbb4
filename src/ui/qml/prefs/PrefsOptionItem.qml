import QtQuick
import Orvanel.Ui

// One option of the page: its group's heading when it differs from the row
// above (and over the first row), then the option's card. It adds no
// accessible node of its own.
Column {
    id: root
    // The row's place in PrefsState.rows and its record's fields.
    property int row_index: 0
    property string heading: ""
    property string label: ""
    property string value_text: ""
    property string description: ""
    property int kind: -1
    property bool edited: false
    property bool not_default: false
    property bool hit: false
    property bool ticked: false
    property bool searching: false
    readonly property bool heading_shown: row_index === 0 || ListView.section !== ListView.previousSection

    objectName: "preferencesOption" + row_index

    Loader {
        active: root.heading_shown
        width: root.width
        sourceComponent: PrefsGroupHeading { text: root.heading }
    }
    PrefsOptionBody {
        width: root.width
        index: root.row_index
        label: root.label
        value_text: root.value_text
        description: root.description
        kind: root.kind
        edited: root.edited
        not_default: root.not_default
        hit: root.hit
        ticked: root.ticked
        searching: root.searching
    }
}
