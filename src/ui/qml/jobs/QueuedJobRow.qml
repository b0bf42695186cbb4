import QtQuick
import Orvanel.Ui

// One waiting job of the progress card: its title and the buttons that run it
// earlier, start it now beside the running one, or drop it.
Item {
    id: root
    property string title: ""
    property int index: 0
    readonly property string accessible_label: index === 0 ? title + qsTr(", next to run") : title

    width: 388
    height: 24
    Accessible.role: Accessible.ListItem
    Accessible.name: accessible_label

    Row {
        id: buttons
        x: root.width - width
        height: 24
        spacing: 8
        Button {
            objectName: "queuedRaise"
            visible: root.index > 0
            show_icon: true
            icon: 7
            style: ButtonStyle.Subtle
            compact: true
            tooltip: qsTr("Run this job earlier")
            Accessible.name: qsTr("Run this job earlier")
            onClicked: MainWindow.move_job_in_queue(root.index, -1)
        }
        Button {
            objectName: "queuedStart"
            text: qsTr("Start now")
            style: ButtonStyle.Subtle
            compact: true
            tooltip: qsTr("Run this job now, beside the one running")
            onClicked: MainWindow.start_job_now(root.index)
        }
        Button {
            objectName: "queuedDrop"
            show_icon: true
            icon: 11
            style: ButtonStyle.Subtle
            compact: true
            tooltip: qsTr("Don't run this job")
            Accessible.name: qsTr("Don't run this job")
            onClicked: MainWindow.cancel_job_row(root.index)
        }
    }
    Text {
        objectName: "queuedTitle"
        width: Math.max(0, buttons.x - 8)
        height: 24
        verticalAlignment: Text.AlignVCenter
        text: root.title
        elide: Text.ElideRight
        color: Theme.text
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
