import QtQuick
import Orvanel.Ui

// The editor of one of the user's commands: its label and icon, tooltip,
// what it runs (a built-in command, or a program with its arguments), and
// Save with the message line. Fields begin 98 px from the left.
Item {
    id: root
    objectName: "userCommandEditor"
    readonly property bool runs_program: CustomizeState.command_action_kind === 1
    readonly property real min_width: 98 + 120 + 8 + iconLabel.implicitWidth + 8 + 150
    readonly property real min_height: fields.height

    component RowLabel: Text {
        width: 90
        height: 32
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.text
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Column {
        id: fields
        width: root.width
        spacing: 8
        // Label and icon.
        Item {
            width: root.width
            height: 32
            RowLabel { text: qsTr("Label") }
            TextField {
                objectName: "commandLabel"
                x: 98
                width: Math.max(120, iconLabel.x - 8 - x)
                accessible_label: qsTr("Label")
                text: CustomizeState.command_label
                error_line: false
                onEdited: value => CustomizeState.command_label = value
            }
            RowLabel {
                id: iconLabel
                width: implicitWidth
                x: iconField.x - 8 - width
                text: qsTr("Icon")
            }
            FormField {
                id: iconField
                objectName: "commandIcon"
                x: root.width - 150
                width: 150
                height: 32
                label: qsTr("Icon")
                value: CustomizeState.command_icon
                onClicked: {
                    const at = mapToItem(null, 0, 32)
                    CustomizeState.menu_command_icon(at.x, at.y)
                }
            }
        }
        Item {
            width: root.width
            height: 32
            RowLabel { text: qsTr("Tooltip") }
            TextField {
                objectName: "commandTooltip"
                x: 98
                width: Math.max(120, root.width - x)
                accessible_label: qsTr("Tooltip")
                placeholder: qsTr("What it does, shown when the pointer rests on it")
                text: CustomizeState.command_tooltip
                error_line: false
                onEdited: value => CustomizeState.command_tooltip = value
            }
        }
        Row {
            height: 28
            spacing: 4
            RowLabel {
                width: 94
                height: 28
                text: qsTr("It runs")
            }
            SegmentButton {
                objectName: "runsCommand"
                text: qsTr("A command")
                checked: CustomizeState.command_action_kind === 0
                onClicked: CustomizeState.command_action_kind = 0
            }
            SegmentButton {
                objectName: "runsProgram"
                text: qsTr("A program")
                checked: CustomizeState.command_action_kind === 1
                onClicked: CustomizeState.command_action_kind = 1
            }
        }
        Loader {
            active: !root.runs_program
            visible: active
            width: root.width
            height: active ? 32 : 0
            sourceComponent: FormField {
                objectName: "commandBuiltin"
                x: 98
                width: Math.max(120, root.width - 98)
                height: 32
                label: qsTr("Command it runs")
                value: CustomizeState.command_builtin_label
                onClicked: {
                    const at = mapToItem(null, 0, 32)
                    CustomizeState.menu_command_builtin(at.x, at.y)
                }
            }
        }
        Loader {
            active: root.runs_program
            visible: active
            width: root.width
            height: active ? 32 : 0
            sourceComponent: Item {
                RowLabel { text: qsTr("Program") }
                TextField {
                    objectName: "commandProgram"
                    x: 98
                    width: Math.max(120, browse.x - 8 - x)
                    accessible_label: qsTr("Program")
                    placeholder: qsTr("gedit, or the full path")
                    text: CustomizeState.command_program
                    error_line: false
                    onEdited: value => CustomizeState.command_program = value
                }
                Button {
                    id: browse
                    objectName: "commandBrowse"
                    x: root.width - width
                    y: (32 - height) / 2
                    text: qsTr("Browse…")
                    compact: true
                    onClicked: CustomizeState.pick_program()
                }
            }
        }
        Loader {
            active: root.runs_program
            visible: active
            width: root.width
            height: active ? 32 : 0
            sourceComponent: Item {
                RowLabel { text: qsTr("Arguments") }
                TextField {
                    objectName: "commandArguments"
                    x: 98
                    width: Math.max(120, root.width - x)
                    accessible_label: qsTr("Arguments")
                    placeholder: qsTr("{{file}} the item in focus, {{files}} all chosen, {{folder}}, {{other}}").replace(/\{\{/g, "{").replace(/\}\}/g, "}")
                    text: CustomizeState.command_arguments
                    error_line: false
                    onEdited: value => CustomizeState.command_arguments = value
                }
            }
        }
        Item {
            width: root.width
            height: Math.max(saveButton.height, message.implicitHeight)
            Text {
                id: message
                objectName: "commandMessage"
                width: Math.max(0, saveButton.x - 8)
                anchors.verticalCenter: parent.verticalCenter
                text: CustomizeState.command_message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.dark ? "#FF99A4" : "#C42B1C"
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                id: saveButton
                objectName: "commandSave"
                x: root.width - width
                text: qsTr("Save")
                compact: true
                style: ButtonStyle.Accent
                onClicked: CustomizeState.command_save()
            }
        }
    }
}
