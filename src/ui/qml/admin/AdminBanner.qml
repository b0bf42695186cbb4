import QtQuick
import Orvanel.Ui

// The strip under the menu bar of a program running with administrator
// rights: the padlock, one line of text cut with an ellipsis, and the button
// that goes back to the user's own rights. Drawn in the error colours, the
// text and icon in the theme's opposite brightness.
Rectangle {
    id: banner
    objectName: "adminBannerStrip"
    height: 36
    color: Theme.error
    readonly property color ink: Theme.dark ? "#000000" : "#ffffff"
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Running as administrator")

    Icon {
        objectName: "adminBannerIcon"
        x: 12
        y: 10
        width: 16
        height: 16
        kind: 13
        color: banner.ink
    }
    Text {
        objectName: "adminBannerText"
        x: 12 + 16 + 12
        width: Math.max(0, backButton.x - 12 - x)
        height: banner.height
        text: MainWindow.admin_banner_text
        textFormat: Text.PlainText
        color: banner.ink
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        font.weight: Theme.weight_600
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Button {
        id: backButton
        objectName: "adminBackButton"
        x: banner.width - 8 - width
        width: implicitWidth
        height: Math.max(banner.height, 24)
        compact: true
        text: qsTr("Back to normal now")
        onClicked: MainWindow.restart_as_user()
    }
}
