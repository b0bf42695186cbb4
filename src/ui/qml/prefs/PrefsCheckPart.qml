import QtQuick
import Orvanel.Ui

// A yes/no option: a check box labelled with the option. The new state shows
// when the page is filled again.
CheckBox {
    id: root
    property int index: 0
    property string label: ""
    property bool ticked: false

    objectName: "preferencesCheck" + index
    height: Math.max(24, implicitHeight)
    text: label
    state: ticked ? CheckState.Checked : CheckState.Unchecked
    onToggled: s => PrefsState.toggle(root.index, s === CheckState.Checked)
}
