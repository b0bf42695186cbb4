import QtQuick
import Orvanel.Ui

// The folder aliases panel: the user's own aliases (a click loads one into
// the fields, a double click goes to its folder, Remove deletes it), the
// name and folder fields with Add, the reason an alias was refused, and
// Done. Escape closes it; Return in a field adds.
DialogFrame {
    id: root
    objectName: "aliasesPanel"
    title: qsTr("Folder aliases")
    panel_width: 560
    onDeclined: MainState.aliases_closed()

    Connections {
        target: UiRevision
        function onRevisionChanged() { root.take_focus() }
    }

    Column {
        x: 24
        y: 24
        width: 512
        spacing: 8
        bottomPadding: 16
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Folder aliases")

        Text {
            objectName: "aliasesTitle"
            width: parent.width
            text: qsTr("Folder aliases")
            textFormat: Text.PlainText
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        HintText {
            objectName: "aliasesHint"
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("Type /name in a display or the path field to go to its folder. A drive's volume label works too, such as /Backup.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Rectangle {
            objectName: "aliasesFrame"
            width: 512
            height: 180
            color: "transparent"
            radius: 4
            border.width: 1
            border.color: Theme.dark ? "#333333" : "#e5e5e5"

            HintText {
                objectName: "aliasesEmpty"
                anchors.centerIn: parent
                visible: aliasList.count === 0
                text: qsTr("No aliases of your own yet.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ScrollArea {
                anchors.fill: parent
                flickable: aliasList
                ListView {
                    id: aliasList
                    objectName: "aliasList"
                    anchors.fill: parent
                    clip: true
                    model: MainState.aliases
                    boundsBehavior: Flickable.StopAtBounds
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Your aliases")
                    delegate: Rectangle {
                        id: aliasRow
                        required property int index
                        required property var model
                        readonly property string name: model.name
                        readonly property string target: model.target
                        objectName: "aliasRow" + index
                        width: ListView.view.width
                        height: 36
                        color: rowArea.containsMouse ? (Theme.dark ? "#17ffffff" : "#12000000") : "transparent"
                        Accessible.role: Accessible.ListItem
                        Accessible.name: "/" + name + ", " + target

                        MouseArea {
                            id: rowArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: MainState.alias_pick(aliasRow.index)
                            onDoubleClicked: MainState.alias_go(aliasRow.index)
                        }
                        Row {
                            x: 8
                            height: parent.height
                            spacing: 8
                            Text {
                                width: 140
                                height: aliasRow.height
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: "/" + aliasRow.name
                                color: Theme.dark ? "#ffffff" : "#1a1a1a"
                                font.family: Theme.text_font
                                font.pixelSize: Theme.scaled_14
                                font.weight: 600
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            HintText {
                                width: aliasRow.width - 8 - 140 - 8 - 8 - removeButton.width - 4
                                height: aliasRow.height
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                text: aliasRow.target
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Button {
                                id: removeButton
                                objectName: "aliasRemove" + aliasRow.index
                                height: 36
                                style: ButtonStyle.Subtle
                                compact: true
                                text: qsTr("Remove")
                                tooltip: qsTr("Remove /%1").arg(aliasRow.name)
                                onClicked: MainState.alias_delete(aliasRow.index)
                            }
                        }
                    }
                }
            }
        }
        Row {
            width: 512
            spacing: 8
            Column {
                width: 140
                spacing: 4
                HintText { text: qsTr("Name") }
                TextField {
                    objectName: "aliasName"
                    width: 140
                    height: 32
                    placeholder: "proj"
                    accessible_label: qsTr("Name")
                    text: MainState.alias_name
                    onEdited: t => MainState.alias_name = t
                    onAccepted: MainState.alias_save()
                    onEscape_pressed: MainState.aliases_closed()
                }
            }
            Column {
                width: Math.max(120, 512 - 140 - 8 - 8 - addButton.width)
                spacing: 4
                HintText { text: qsTr("Folder") }
                TextField {
                    objectName: "aliasTarget"
                    width: parent.width
                    height: 32
                    placeholder: "D:\\Projects"
                    accessible_label: qsTr("Folder")
                    text: MainState.alias_target
                    onEdited: t => MainState.alias_target = t
                    onAccepted: MainState.alias_save()
                    onEscape_pressed: MainState.aliases_closed()
                }
            }
            Item {
                width: addButton.width
                height: 32 + 4 + 16
                Button {
                    id: addButton
                    objectName: "aliasAdd"
                    anchors.bottom: parent.bottom
                    height: 32
                    text: qsTr("Add")
                    onClicked: MainState.alias_save()
                }
            }
        }
        Text {
            objectName: "aliasError"
            width: parent.width
            visible: text !== ""
            text: MainState.alias_error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.error
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    footer_end: [
        Button {
            objectName: "aliasesDone"
            height: 32
            style: ButtonStyle.Accent
            text: qsTr("Done")
            onClicked: MainState.aliases_closed()
        }
    ]
}
