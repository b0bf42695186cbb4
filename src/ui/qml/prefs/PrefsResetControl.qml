import QtQuick
import Orvanel.Ui

// "Default" in an option's top right corner while its value isn't the
// default: it stages the default, which Apply or OK stores.
Button {
    id: root
    property int index: 0
    property string label: ""

    objectName: "preferencesDefault" + index
    text: qsTr("Default")
    tooltip: qsTr("Put this option back to how it came")
    accessible_label: qsTr("Put back %1").arg(label)
    style: ButtonStyle.Subtle
    compact: true
    onClicked: PrefsState.reset_one(root.index)
}
