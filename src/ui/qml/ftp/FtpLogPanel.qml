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
            // newest: the view takes the insert in at once and goes back to its
            // top, where it would otherwise keep its old first row in place at
            // its next layout and drift down with every piece of a burst. A
            // burst of more lines than the band keeps fills it anew (a reset):
            // that too goes back to the top, or the next insert would find the
            // view off its top and leave it drifting.
            property bool keep_top: true
            function back_to_top() {
                if (!keep_top)
                    return
                forceLayout()
                positionViewAtBeginning()
            }
            Connections {
                target: FtpLogState.rows
                function onRowsAboutToBeInserted() { lines.keep_top = lines.atYBeginning }
                function onModelAboutToBeReset() { lines.keep_top = lines.atYBeginning }
                function onRowsInserted() { lines.back_to_top() }
                function onModelReset() { lines.back_to_top() }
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
