import QtQuick
import Orvanel.Ui

// The question about an item a copy or move couldn't take (it can't be read,
// say): what failed and where the item is, and one button per answer. Each
// button sends its FailureChoice; Escape skips the item, Return tries it again.
DialogFrame {
    id: root
    objectName: "failureDialog"
    title: MainWindow.failure_title
    panel_width: Math.max(460, 24 + stopButton.implicitWidth + 16 + skipButton.implicitWidth + 8
                                + skipAllButton.implicitWidth + 8 + retryButton.implicitWidth + 24)
    onDeclined: MainWindow.failure_answer(FailureChoice.Skip)
    default_button: retryButton

    Keys.onReturnPressed: event => { event.accepted = true; MainWindow.failure_answer(FailureChoice.Retry) }
    Keys.onEnterPressed: event => { event.accepted = true; MainWindow.failure_answer(FailureChoice.Retry) }

    Column {
        x: 24
        y: 24
        width: root.panel_width - 48
        spacing: 8
        bottomPadding: 16

        Text {
            objectName: "failureTitle"
            width: parent.width
            text: MainWindow.failure_title
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "failureMessage"
            width: parent.width
            text: MainWindow.failure_message
            wrapMode: Text.WrapAnywhere
            color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    footer_start: [
        Button {
            id: stopButton
            objectName: "failureStop"
            text: qsTr("Stop")
            tooltip: qsTr("Stop the job; what's done stays")
            onClicked: MainWindow.failure_answer(FailureChoice.Stop)
        }
    ]
    footer_end: [
        Button {
            id: skipButton
            objectName: "failureSkip"
            text: qsTr("Skip")
            tooltip: qsTr("Leave this one out and go on")
            onClicked: MainWindow.failure_answer(FailureChoice.Skip)
        },
        Button {
            id: skipAllButton
            objectName: "failureSkipAll"
            text: qsTr("Skip all")
            tooltip: qsTr("Leave out this one and every other item of this job that fails")
            onClicked: MainWindow.failure_answer(FailureChoice.SkipAll)
        },
        Button {
            id: retryButton
            objectName: "failureRetry"
            text: qsTr("Retry")
            style: ButtonStyle.Accent
            onClicked: MainWindow.failure_answer(FailureChoice.Retry)
        }
    ]
}
