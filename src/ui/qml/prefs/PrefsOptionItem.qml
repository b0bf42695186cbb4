import QtQuick
import Orvanel.Ui

// One option of the page: its group's heading when it differs from the row
// above (and over the first row), then the option's card. It adds no
// accessible node of its own.
Column {
    id: root
    required property int index
    required property var model
    property bool searching: false
    readonly property bool heading_shown: index === 0 || ListView.section !== ListView.previousSection

    objectName: "preferencesOption" + index

    Loader {
        active: root.heading_shown
        width: root.width
        sourceComponent: PrefsGroupHeading { text: root.model.heading }
    }
    PrefsOptionBody {
        width: root.width
        index: root.index
        label: root.model.label
        value_text: root.model.value_text
        description: root.model.description
        kind: root.model.kind
        edited: root.model.edited
        not_default: root.model.not_default
        hit: root.model.hit
        ticked: root.model.ticked
        searching: root.searching
    }
}
