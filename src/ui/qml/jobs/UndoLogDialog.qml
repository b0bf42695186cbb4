import QtQuick
import Orvanel.Ui

// The undo and file log dialog: the "Undo" page lists the newest recorded
// actions with their ticks, "Undo" takes the ticked ones back; the "File log"
// page lists what the jobs did to each item, narrowed by a search text, and
// "Save as CSV…" exports it. Everything shown lives in LogState; every action
// is one of its callbacks. The panel keeps 24 px of the window on every side
// up to 860 × 600 px.
DialogFrame {
    id: root
    objectName: "undoLogDialog"
    title: qsTr("Undo and file log")
    // Never 0: the panel is always sized to the window, not to its page.
    largest_width: Math.max(1, Math.min(860, width - 48))
    largest_height: Math.max(1, Math.min(600, height - 48))
    onDeclined: LogState.close()

    readonly property color line_colour: Theme.dark ? "#333333" : "#e5e5e5"
    readonly property color strong_text: Theme.dark ? "#ffffff" : "#1a1a1a"

    Item {
        id: body
        x: 24
        width: Math.max(0, parent.width - 48)
        height: parent.height

        Text {
            id: title
            objectName: "undoLogTitle"
            y: 24
            width: body.width
            text: qsTr("Undo and file log")
            textFormat: Text.PlainText
            color: root.strong_text
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            id: tabs
            objectName: "undoLogTabs"
            y: title.y + title.height + 12
            height: 28
            spacing: 4

            SegmentButton {
                objectName: "undoTab"
                text: qsTr("Undo")
                checked: LogState.tab === 0
                onClicked: LogState.tab = 0
            }
            SegmentButton {
                objectName: "fileLogTab"
                text: qsTr("File log")
                checked: LogState.tab === 1
                onClicked: LogState.tab = 1
            }
        }
        Loader {
            objectName: "undoPageHost"
            y: tabs.y + tabs.height + 12
            width: body.width
            height: Math.max(0, body.height - y - 12)
            active: LogState.tab === 0
            sourceComponent: undoPage
        }
        Loader {
            objectName: "fileLogPageHost"
            y: tabs.y + tabs.height + 12
            width: body.width
            height: Math.max(0, body.height - y - 12)
            active: LogState.tab === 1
            sourceComponent: fileLogPage
        }
    }

    // The framed list of a page: a 1-px rounded border, the list inside, and
    // the hint centred in it while the list is empty.
    component ListFrame: Rectangle {
        id: frame
        property string empty_text: ""
        property bool empty: true
        default property alias content: inner.data
        color: "transparent"
        radius: 4
        border.width: 1
        border.color: root.line_colour

        Item {
            id: inner
            x: 1
            y: 1
            width: Math.max(0, frame.width - 2)
            height: Math.max(0, frame.height - 2)
        }
        Loader {
            active: frame.empty
            anchors.centerIn: parent
            sourceComponent: HintText {
                objectName: "logEmptyText"
                text: frame.empty_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Component {
        id: undoPage
        Item {
            objectName: "undoPage"

            HintText {
                id: hint
                width: parent.width
                text: qsTr("Tick the actions to undo. They're undone newest first.")
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ListFrame {
                y: hint.height + 8
                width: parent.width
                height: Math.max(50, parent.height - y)
                empty: undoRows.count === 0
                empty_text: qsTr("Nothing done yet that can be undone.")

                ScrollArea {
                    objectName: "undoList"
                    anchors.fill: parent
                    flickable: undoRows
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Actions")

                    ListView {
                        id: undoRows
                        // The widest when and status texts the rows have shown.
                        property real when_width: 140
                        property real status_width: 120
                        anchors.fill: parent
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: LogState.undo_rows
                        delegate: UndoActionRow {
                            required property int index
                            required property var model
                            width: undoRows.width
                            when_width: undoRows.when_width
                            status_width: undoRows.status_width
                            onWhen_neededChanged: undoRows.when_width = Math.max(undoRows.when_width, when_needed)
                            onStatus_neededChanged: undoRows.status_width = Math.max(undoRows.status_width, status_needed)
                            Component.onCompleted: {
                                undoRows.when_width = Math.max(undoRows.when_width, when_needed)
                                undoRows.status_width = Math.max(undoRows.status_width, status_needed)
                            }
                            row_index: index
                            title: model.title
                            when: model.when
                            status: model.status
                            can_undo: model.can_undo
                            ticked: model.ticked
                        }
                    }
                }
            }
        }
    }

    Component {
        id: fileLogPage
        Item {
            objectName: "fileLogPage"

            TextField {
                id: filter
                objectName: "fileLogFilter"
                width: Math.max(120, parent.width - count.width - 8)
                height: 32
                text: LogState.filter_text
                accessible_label: qsTr("Filter the log")
                placeholder: qsTr("Part of a path, or copy, move, recycle...")
                onEdited: t => {
                    LogState.filter_text = t
                    LogState.reload()
                }
                onEscape_pressed: LogState.close()
            }
            HintText {
                id: count
                objectName: "fileLogCount"
                x: parent.width - width
                height: 32
                text: LogState.count_text
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ListFrame {
                y: 32 + 8
                width: parent.width
                height: Math.max(50, parent.height - y)
                empty: lines.count === 0
                empty_text: qsTr("Nothing in the log matches.")

                ScrollArea {
                    objectName: "fileLogList"
                    anchors.fill: parent
                    flickable: lines
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("File log")

                    ListView {
                        id: lines
                        anchors.fill: parent
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: LogState.rows
                        delegate: FileLogListRow {
                            required property var model
                            width: lines.width
                            when: model.when
                            action: model.action
                            path: model.path
                            destination: model.destination
                            result: model.result
                        }
                    }
                }
            }
        }
    }

    footer_start: [
        Loader {
            visible: active
            active: LogState.tab === 1
            sourceComponent: Button {
                objectName: "saveCsvButton"
                text: qsTr("Save as CSV…")
                onClicked: LogState.save_csv()
            }
        }
    ]
    footer_end: [
        Loader {
            visible: active
            active: LogState.tab === 0
            sourceComponent: Button {
                objectName: "undoTickedButton"
                style: ButtonStyle.Accent
                enabled: LogState.undo_ticked > 0
                text: LogState.undo_ticked <= 0 ? qsTr("Undo")
                      : LogState.undo_ticked === 1 ? qsTr("Undo %1 action").arg(LogState.undo_ticked)
                      : qsTr("Undo %1 actions").arg(LogState.undo_ticked)
                onClicked: LogState.undo()
            }
        },
        Button {
            objectName: "undoLogClose"
            text: qsTr("Close")
            onClicked: LogState.close()
        }
    ]
}
