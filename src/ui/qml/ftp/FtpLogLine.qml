import QtQuick
import Orvanel.Ui

// One line of the FTP log: the local time, the server and the line, the line
// in the error colour when it reports a failure. Display only; every text is
// plain and cut at its width.
Item {
    id: line
    property string time: ""
    property string server: ""
    property string message: ""
    property bool error: false

    height: 22
    Accessible.role: Accessible.ListItem
    Accessible.name: time + " " + server + ": " + message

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
        text: line.message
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
