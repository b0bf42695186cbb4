import QtQuick
import Orvanel.Ui

// The band under the body that holds the FTP log: 180 px, the panel 172 px
// high and 8 px in from each side.
Item {
    objectName: "ftpLogHost"
    FtpLogPanel {
        x: 8
        width: Math.max(0, parent.width - 16)
        height: 172
    }
}
