import QtQuick
import Orvanel.Ui

// The chosen group's types in one line, with Save (Return saves too).
Item {
    id: root
    implicitHeight: 32
    TextField {
        objectName: "groupTypes"
        width: Math.max(120, save.x - 8)
        accessible_label: qsTr("Types in the group")
        placeholder: qsTr("jpg; png; gif")
        text: CustomizeState.group_types_text
        error_line: false
        onEdited: value => CustomizeState.group_types_text = value
        onAccepted: CustomizeState.types_changed_save_group()
    }
    Button {
        id: save
        objectName: "groupTypesSave"
        x: root.width - width
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Save")
        compact: true
        onClicked: CustomizeState.types_changed_save_group()
    }
}
