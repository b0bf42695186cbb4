import QtQuick
import Orvanel.Ui

// The progress card of the job in focus, floating near the bottom-right
// corner above the jobs bar: title with the hide button, the bar, the status
// line, the file counts and current item, Pause or Resume, Stop and (while
// jobs wait) Stop all, then the waiting jobs. Every text and value comes from
// the window; a click changes nothing here until the window answers.
Item {
    id: root
    objectName: "jobCard"
    readonly property color grey: Theme.dark ? "#c8c8c8" : "#5c5c5c"
    readonly property color strong: Theme.dark ? "#ffffff" : "#1a1a1a"
    readonly property bool has_queue: queue.count > 0

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    DropShadow {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        radius: 8
        blur: 16
        offset_y: 8
        color: Theme.dark ? "#66000000" : "#24000000"
    }
    Rectangle {
        id: card
        objectName: "jobCardPanel"
        width: 420
        height: column.implicitHeight + 32
        x: root.width - 436
        y: root.height - height - (MainWindow.jobs_bar_shown ? 56 : 16)
        radius: 8
        color: Theme.surface
        border.width: 1
        border.color: Theme.dark ? "#333333" : "#e5e5e5"
        Accessible.role: Accessible.Grouping
        Accessible.name: MainWindow.job_title

        // Presses on the card stay on it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }
        Column {
            id: column
            x: 16
            y: 16
            width: 388
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(24, titleText.implicitHeight)
                Text {
                    id: titleText
                    objectName: "jobCardTitle"
                    width: parent.width - 24 - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: MainWindow.job_title
                    elide: Text.ElideRight
                    color: root.strong
                    font.pixelSize: Theme.scaled_14
                    font.family: Theme.text_font
                    font.weight: 600
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Button {
                    objectName: "jobCardHide"
                    x: parent.width - width
                    anchors.verticalCenter: parent.verticalCenter
                    show_icon: true
                    icon: 6
                    style: ButtonStyle.Subtle
                    compact: true
                    tooltip: qsTr("Hide; the jobs bar keeps showing it")
                    Accessible.name: qsTr("Hide; the jobs bar keeps showing it")
                    onClicked: MainWindow.job_panel_hide()
                }
            }
            ProgressBar {
                objectName: "jobCardProgress"
                width: parent.width
                progress: MainWindow.job_progress
                state: MainWindow.job_progress_style
                label: MainWindow.job_title
            }
            Text {
                objectName: "jobCardStatus"
                width: parent.width
                text: MainWindow.job_status
                elide: Text.ElideRight
                color: root.grey
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item {
                width: parent.width
                height: Math.max(filesText.implicitHeight, itemText.implicitHeight)
                Text {
                    id: filesText
                    objectName: "jobCardFiles"
                    text: MainWindow.job_counts
                    color: root.grey
                    font.pixelSize: Theme.scaled_12
                    font.family: Theme.text_font
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    id: itemText
                    objectName: "jobCardItem"
                    x: filesText.implicitWidth + (filesText.text !== "" ? 8 : 0)
                    width: parent.width - x
                    horizontalAlignment: Text.AlignRight
                    text: MainWindow.job_item
                    elide: Text.ElideRight
                    color: root.grey
                    font.pixelSize: Theme.scaled_12
                    font.family: Theme.text_font
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Item {
                width: parent.width
                height: buttons.height
                Row {
                    id: buttons
                    x: parent.width - width
                    spacing: 8
                    Button {
                        objectName: "jobCardPause"
                        text: MainWindow.job_paused ? qsTr("Resume") : qsTr("Pause")
                        compact: true
                        onClicked: MainWindow.toggle_job_pause()
                    }
                    Button {
                        objectName: "jobCardStop"
                        text: qsTr("Stop")
                        compact: true
                        tooltip: qsTr("Stop this job; what's done stays")
                        onClicked: MainWindow.cancel_focused_job()
                    }
                    Button {
                        objectName: "jobCardStopAll"
                        visible: root.has_queue
                        text: qsTr("Stop all")
                        compact: true
                        onClicked: MainWindow.cancel_all_jobs()
                    }
                }
            }
            Text {
                objectName: "jobCardWaiting"
                visible: root.has_queue
                width: parent.width
                text: qsTr("Waiting")
                color: root.grey
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                font.weight: 600
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Repeater {
                id: queue
                model: MainWindow.wired_model
                delegate: QueuedJobRow {
                    required property int index
                    required property string modelData
                    title: modelData
                }
            }
        }
    }
}
