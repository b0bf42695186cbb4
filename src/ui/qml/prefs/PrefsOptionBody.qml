import QtQuick
import Orvanel.Ui

// An option's card: the editor of its kind, its description, the accent bar
// while an edit waits for Apply or OK, and "Default" while its value isn't
// the default. Highlighted while a search is active and the option matches.
// A row with every part absent keeps its frame.
Rectangle {
    id: root
    property int index: 0
    property string label: ""
    property string value_text: ""
    property string description: ""
    property int kind: -1
    property bool edited: false
    property bool not_default: false
    property bool hit: false
    property bool ticked: false
    property bool searching: false

    objectName: "preferencesCard" + index
    height: content.height + 12
    radius: Theme.radius
    color: hit && searching ? (Theme.dark ? "#433519" : "#fff4ce") : "transparent"

    Loader {
        active: root.edited
        x: 0
        y: 4
        sourceComponent: PrefsUnsavedMarker { height: content.height + 4 }
    }
    Column {
        id: content
        x: 12
        y: 6
        width: Math.max(0, root.width - 24)
        spacing: 4
        Loader {
            active: root.kind === 0
            width: content.width
            visible: active
            sourceComponent: PrefsCheckPart {
                index: root.index
                label: root.label
                ticked: root.ticked
            }
        }
        Loader {
            active: root.kind === 1
            width: content.width
            visible: active
            sourceComponent: PrefsChoicePart {
                index: root.index
                label: root.label
                value_text: root.value_text
            }
        }
        Loader {
            active: root.kind === 2
            width: content.width
            visible: active
            sourceComponent: PrefsTextPart {
                index: root.index
                label: root.label
                value_text: root.value_text
            }
        }
        Loader {
            active: root.description !== ""
            width: content.width
            visible: active
            sourceComponent: PrefsDescriptionText {
                text: root.description
                indent: root.kind === 0 ? 28 : 0
            }
        }
    }
    Loader {
        active: root.not_default
        x: root.width - (item ? item.width : 0) - 8
        y: 4
        sourceComponent: PrefsResetControl {
            index: root.index
            label: root.label
        }
    }
}
