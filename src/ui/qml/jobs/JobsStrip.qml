import QtQuick
import Orvanel.Ui

// The jobs bar: the 48-px strip along the bottom of the window with one item
// per job of the window (queued ones included), in the window's order. A
// click makes the item's job the progress card's; the right button opens its
// menu.
Rectangle {
    id: root
    objectName: "jobsStripBar"
    height: 48
    color: Theme.surface
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Jobs")

    Rectangle {
        width: root.width
        height: 1
        color: Theme.border
    }
    Flickable {
        x: 8
        y: 6
        width: root.width - 16
        height: 36
        clip: true
        contentWidth: items.width
        boundsBehavior: Flickable.StopAtBounds
        Row {
            id: items
            spacing: 8
            Repeater {
                id: jobItems
                model: MainWindow.jobs
                delegate: ProgressStatus {
                    required property int index
                    required property var model
                    objectName: "jobItem"
                    // 280 px, more for a longer title while the bar has room for every item.
                    width: Math.max(280, Math.min(implicitWidth, (root.width - 16) / Math.max(1, jobItems.count) - 8))
                    height: 36
                    title: model.title
                    state: model.status
                    progress: model.progress
                    onClicked: MainWindow.job_row_clicked(index)
                    onMenu_requested: (x, y) => MainWindow.show_job_menu(index, x, y)
                }
            }
        }
    }
}
