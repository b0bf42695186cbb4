import QtQuick
import Orvanel.Ui

// The FTP log: what the program asked of servers this run, newest first,
// with "Clear" and a close button. What it shows comes from FtpLogState.
Rectangle {
    id: panel
    objectName: "ftpLogPanel"
    radius: 8
    border.width: 1
    border.color: Theme.border
    color: Theme.surface
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("FTP log")

    readonly property real header_height: Math.max(24, title.implicitHeight, clearButton.implicitHeight)

    Item {
        id: header
        x: 12
        y: 8
        width: Math.max(0, panel.width - 20)
        height: panel.header_height

        Text {
            id: title
            objectName: "ftpLogTitle"
            height: header.height
            text: qsTr("FTP log")
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_14
            font.weight: Theme.weight_600
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        HintText {
            objectName: "ftpLogStatus"
            x: title.width + 8
            width: Math.max(0, clearButton.x - 8 - x)
            height: header.height
            text: FtpLogState.count > 0 ? qsTr("Newest first")
                                        : qsTr("Nothing yet: open a server and what it's asked shows here.")
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            id: clearButton
            objectName: "ftpLogClear"
            x: closeButton.x - 8 - width
            height: Math.max(24, header.height)
            style: ButtonStyle.Subtle
            compact: true
            text: qsTr("Clear")
            enabled: FtpLogState.count > 0
            onClicked: FtpLogState.clear()
        }
        Button {
            id: closeButton
            objectName: "ftpLogClose"
            x: header.width - width
            height: Math.max(24, header.height)
            style: ButtonStyle.Subtle
            compact: true
            show_icon: true
            icon: 11
            tooltip: qsTr("Close the FTP log")
            onClicked: FtpLogState.toggle()
        }
    }

    ScrollArea {
        objectName: "ftpLogList"
        x: 12
        y: header.y + header.height + 4
        width: Math.max(50, panel.width - 20)
        height: Math.max(50, panel.height - y - 8)
        flickable: lines
        Accessible.role: Accessible.List
        Accessible.name: qsTr("FTP log lines")

        ListView {
            id: lines
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // A burst puts many lines on top each frame: rows are made for
            // what shows only, and the rows pushed out are used again.
            cacheBuffer: 0
            reuseItems: true
            model: FtpLogState.rows
            // New lines go on top. A list shown from its top keeps showing the
            // newest: once the view has taken a change in, it goes back to its
            // top, where it would otherwise keep its old first row in place and
            // drift down with every piece of a burst. The return waits for the
            // turn after the change: the view may not have taken the change in
            // when it is told (a layout then does nothing), and a view that had
            // not laid out an insert yet when a refill came (a burst of more
            // lines than the band keeps fills it anew) applies the insert after
            // the refill. Until the return, a change finds the list as it was:
            // kept at its top.
            property bool keep_top: true
            property bool going_top: false
            function change_coming() {
                if (!going_top)
                    keep_top = atYBeginning
            }
            function change_taken() {
                if (keep_top && !going_top) {
                    going_top = true
                    Qt.callLater(back_to_top)
                }
            }
            function back_to_top() {
                going_top = false
                if (!keep_top)
                    return
                forceLayout()
                positionViewAtBeginning()
            }
            Connections {
                target: FtpLogState.rows
                function onRowsAboutToBeInserted() { lines.change_coming() }
                function onModelAboutToBeReset() { lines.change_coming() }
                function onRowsInserted() { lines.change_taken() }
                function onModelReset() { lines.change_taken() }
            }
            delegate: FtpLogLine {
                required time
                required server
                required text
                required error
                width: lines.width
            }
        }
    }
}
