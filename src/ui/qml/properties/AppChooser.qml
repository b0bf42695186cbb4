import QtQuick
import Orvanel.Ui

// "Choose another app": every installed application, narrowed by the search
// field as it is typed, a check box that makes the choice the default for
// the type, and Open. A click chooses a row, a double click opens with it;
// Return opens with the chosen row, Escape closes.
DialogFrame {
    id: root
    objectName: "appChooser"
    title: MainWindow.apps_title
    panel_width: 480
    first_focus: searchField
    onDeclined: MainWindow.apps_done(false)

    Keys.onReturnPressed: MainWindow.apps_done(true)
    Keys.onEnterPressed: MainWindow.apps_done(true)

    Column {
        x: 24
        y: 24
        width: 432
        spacing: 8
        bottomPadding: 16

        Text {
            width: parent.width
            text: MainWindow.apps_title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TextField {
            id: searchField
            objectName: "appSearch"
            width: parent.width
            show_icon: true
            icon: 14
            placeholder: qsTr("Search the apps")
            accessible_label: qsTr("Search the apps")
            text: MainWindow.apps_search
            onEdited: t => MainWindow.apps_search_edited(t)
            onAccepted: MainWindow.apps_done(true)
            onEscape_pressed: MainWindow.apps_done(false)
            onNavigation_key: event => {
                if (event.key === Qt.Key_Down && MainWindow.apps_chosen + 1 < appList.count)
                    MainWindow.apps_chosen = MainWindow.apps_chosen + 1
                else if (event.key === Qt.Key_Up && MainWindow.apps_chosen > 0)
                    MainWindow.apps_chosen = MainWindow.apps_chosen - 1
                else
                    return
                event.accepted = true
            }
        }
        Rectangle {
            width: parent.width
            height: 300
            color: "transparent"
            border.color: Theme.dark ? "#33ffffff" : "#1f000000"
            radius: 4
            HintText {
                anchors.centerIn: parent
                visible: appList.count === 0
                text: qsTr("No app matches.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ScrollArea {
                anchors.fill: parent
                flickable: appList
                ListView {
                    id: appList
                    objectName: "appList"
                    anchors.fill: parent
                    anchors.margins: 1
                    clip: true
                    model: MainWindow.apps_rows
                    currentIndex: MainWindow.apps_chosen
                    boundsBehavior: Flickable.StopAtBounds
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Apps")
                    delegate: Rectangle {
                        id: appRow
                        required property int index
                        required property var model
                        readonly property bool chosen: index === MainWindow.apps_chosen
                        width: ListView.view.width
                        height: 40
                        color: chosen ? (Theme.dark ? "#33ffffff" : "#1f000000")
                                      : rowArea.containsMouse ? (Theme.dark ? "#17ffffff" : "#12000000") : "transparent"
                        Accessible.role: Accessible.ListItem
                        Accessible.name: model.name
                        Accessible.description: model.detail
                        Accessible.selected: chosen

                        MouseArea {
                            id: rowArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: MainWindow.apps_chosen = appRow.index
                            onDoubleClicked: {
                                MainWindow.apps_chosen = appRow.index
                                MainWindow.apps_done(true)
                            }
                        }
                        Column {
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 20
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: appRow.model.name
                                color: Theme.text
                                font.family: Theme.text_font
                                font.pixelSize: Theme.scaled_14
                            }
                            HintText {
                                width: parent.width
                                elide: Text.ElideRight
                                visible: text !== ""
                                text: appRow.model.detail
                            }
                        }
                    }
                }
            }
        }
        CheckBox {
            objectName: "appMakeDefault"
            width: parent.width
            height: Math.max(24, implicitHeight)
            text: MainWindow.apps_default_label
            state: MainWindow.apps_make_default ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => {
                MainWindow.apps_make_default = s === CheckState.Checked
                state = Qt.binding(() => MainWindow.apps_make_default ? CheckState.Checked : CheckState.Unchecked)
            }
        }
    }
    footer_end: [
        Button {
            objectName: "appCancel"
            height: 32
            text: qsTr("Cancel")
            onClicked: MainWindow.apps_done(false)
        },
        Button {
            objectName: "appOpen"
            height: 32
            style: ButtonStyle.Accent
            enabled: MainWindow.apps_chosen >= 0 && MainWindow.apps_chosen < appList.count
            text: qsTr("Open")
            onClicked: MainWindow.apps_done(true)
        }
    ]
}
