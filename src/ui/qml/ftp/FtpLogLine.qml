import QtQuick
import Orvanel.Ui

// One line of the FTP log: the local time, the server and the line, the line
// in the error colour when it reports a failure. Display only; every text is
// plain and cut at its width. Its properties are the row's fields; the list
// makes them required, so it sets them itself (typed, so a burst of lines
// makes no script values).
Item {
    id: line
    property string time: ""
    property string server: ""
    property string text: ""
    property bool error: false

    // A row the list keeps for later use is hidden, so that nothing (a
    // screen reader) finds a line that is no longer there.
    property bool pooled: false
    ListView.onPooled: pooled = true
    ListView.onReused: pooled = false
    visible: !pooled

    height: 22
    Accessible.role: Accessible.ListItem
    Accessible.name: time + " " + server + ": " + text

    HintText {
        objectName: "ftpLogTime"
        width: 44
        height: line.height
        text: line.time
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        clip: true
    }
    HintText {
        objectName: "ftpLogServer"
        x: 44 + 12
        width: 180
        height: line.height
        text: line.server
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    Text {
        objectName: "ftpLogText"
        x: 44 + 12 + 180 + 12
        width: Math.max(0, line.width - x)
        height: line.height
        text: line.text
        textFormat: Text.PlainText
        color: line.error ? Theme.error : Theme.text
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
}
