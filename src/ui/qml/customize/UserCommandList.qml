import QtQuick
import Orvanel.Ui

// The Commands page: the user's own commands (260 px) with New and Delete,
// and beside them the editor of the chosen one, or a hint.
Item {
    id: root
    objectName: "userCommandList"
    readonly property real min_width: 260 + 12 + (editor.item ? editor.item.min_width : 200)
    // The least height at which nothing overlaps (each list at its least); the band scrolls below it.
    readonly property real min_height: Math.max(heading.height + 8 + 50 + 8 + buttons.height,
                                                editor.item && editor.item.min_height ? editor.item.min_height : 0)

    Item {
        id: column
        width: 260
        height: root.height
        SectionHeading {
            id: heading
            width: 260
            text: qsTr("Your commands")
        }
        FramedList {
            id: list
            objectName: "userCommandsList"
            y: heading.height + 8
            width: 260
            height: Math.max(50, buttons.y - 8 - y)
            model: CustomizeState.user_commands
            delegate: UserCommandRow {
                width: ListView.view.width
                row_index: index
                label: model.label
                detail: model.detail
                kind: model.kind
                icon: model.icon
            }
            HintText {
                visible: list.count === 0
                anchors.centerIn: parent
                text: qsTr("None yet: New makes one.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Row {
            id: buttons
            y: root.height - height
            spacing: 4
            Button {
                objectName: "userCommandNew"
                text: qsTr("New")
                compact: true
                onClicked: CustomizeState.command_details_new()
            }
            Button {
                objectName: "userCommandDelete"
                text: qsTr("Delete")
                compact: true
                enabled: CustomizeState.user_command_selected >= 0
                onClicked: CustomizeState.user_command_delete()
            }
        }
    }
    Loader {
        id: editor
        x: 260 + 12
        width: Math.max(0, root.width - x)
        height: root.height
        sourceComponent: CustomizeState.user_command_chosen ? editorComponent : hintComponent
    }
    Component {
        id: editorComponent
        UserCommandEditor {}
    }
    Component {
        id: hintComponent
        HintText {
            readonly property real min_width: 200
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Choose a command to change it, or make a new one. Your commands can go on any toolbar, from the Toolbars page.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
