import QtQuick
import Orvanel.Ui

// "About Orvanel": the icon, the product and its version, the maker, where
// the settings are kept and the toolkit's badge, with "OK". Enter, Space and
// Escape close it; a click on the dimmed area does nothing.
FocusScope {
    id: root
    readonly property string product_address: "https://orvanel.example/"
    readonly property string product_host: "orvanel.example"
    readonly property string maker_address: "https://makers.orvanel.example/"
    readonly property string maker_host: "makers.orvanel.example"
    readonly property string maker_name: "The Orvanel makers, Norway"
    readonly property string toolkit_address: "https://www.qt.io/"
    // As wide as the widest line wants (the wrapping ones measured unwrapped), at most 332 px.
    readonly property real column_width: Math.min(332, Math.ceil(Math.max(132, productLink.implicitWidth,
        versionLine.implicitWidth, makerMetrics.advanceWidth, makerLink.implicitWidth, settingsMetrics.advanceWidth)))
    readonly property real card_height: 24 + Math.max(64, textColumn.height) + 24 + 64

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    // The keyboard is on OK, the answer Return and Space give.
    function take_focus() { okButton.forceActiveFocus(Qt.TabFocusReason) }
    Component.onCompleted: take_focus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
                || event.key === Qt.Key_Escape) {
            AboutState.close()
            event.accepted = true
        }
    }

    DialogBackdrop { anchors.fill: parent }
    DropShadow {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        radius: 8
        blur: 64
        offset_y: 32
        color: Theme.dark ? "#80000000" : "#30000000"
    }
    // A modal dialog for assistive technology.
    AccessibleItem {
        id: card
        objectName: "aboutCard"
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        width: 460
        height: root.card_height
        clip: true
        modal: true
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("About Orvanel")

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.surface
        }

        Image {
            objectName: "aboutIcon"
            x: 24
            y: 24
            width: 64
            height: 64
            source: "qrc:/orvanel/icons/orvanel.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("Orvanel icon")
        }
        Column {
            id: textColumn
            x: 104
            y: 24
            width: root.column_width
            spacing: 4

            Text {
                id: productLink
                objectName: "productLink"
                text: "Orvanel"
                textFormat: Text.PlainText
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_20
                font.weight: 600
                color: productArea.containsMouse ? Theme.accent_hover : Theme.accent_text
                Accessible.role: Accessible.Button
                Accessible.name: "Orvanel: " + root.product_host + qsTr(", opens in your browser")
                Accessible.onPressAction: AboutState.open_link(root.product_address)
                Rectangle {
                    y: parent.height - 2
                    width: parent.width
                    height: 1
                    color: productArea.containsMouse ? Theme.accent_hover : "transparent"
                }
                MouseArea {
                    id: productArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: AboutState.open_link(root.product_address)
                }
            }
            Text {
                id: versionLine
                objectName: "versionLine"
                text: AboutState.version_text
                textFormat: Text.PlainText
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_14
                color: Theme.dark ? "#ffc8c8c8" : "#ff5c5c5c"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 8 }
            TextMetrics {
                id: makerMetrics
                font: makerLine.font
                text: makerLine.text
            }
            TextMetrics {
                id: settingsMetrics
                font: settingsLine.font
                text: settingsLine.text
            }
            Text {
                id: makerLine
                width: root.column_width
                text: "© " + AboutState.year_text + " " + root.maker_name
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_14
                color: Theme.dark ? "#ffffffff" : "#ff1a1a1a"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: makerLink
                objectName: "makerLink"
                text: root.maker_address
                textFormat: Text.PlainText
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_14
                color: makerArea.containsMouse ? Theme.accent_hover : Theme.accent_text
                Accessible.role: Accessible.Button
                Accessible.name: root.maker_host + qsTr(", opens in your browser")
                Accessible.onPressAction: AboutState.open_link(root.maker_address)
                Rectangle {
                    y: parent.height - 2
                    width: root.column_width
                    height: 1
                    color: makerArea.containsMouse ? Theme.accent_hover : "transparent"
                }
                MouseArea {
                    id: makerArea
                    width: root.column_width
                    height: parent.height
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: AboutState.open_link(root.maker_address)
                }
            }
            Item { width: 1; height: 8 }
            HintText {
                id: settingsLine
                objectName: "settingsLine"
                width: root.column_width
                text: qsTr("Your settings are kept in %1.").arg(AboutState.settings_location)
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 8 }
            Rectangle {
                id: badge
                objectName: "toolkitBadge"
                width: 132
                height: badgeColumn.height + 16
                radius: 4
                border.width: 1
                border.color: Theme.dark ? "#ff333333" : "#ffe5e5e5"
                color: WindowPalette.dark ? "#ff1c1c1c" : "#fffafafa"
                Accessible.role: Accessible.Grouping
                Accessible.name: qsTr("Made with %1").arg("Qt")

                Column {
                    id: badgeColumn
                    x: 8
                    y: 8
                    width: parent.width - 16
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "Qt"
                        textFormat: Text.PlainText
                        font.family: Theme.text_font
                        font.pixelSize: 20
                        font.weight: 700
                        color: "#ff41cd52"
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: AboutState.toolkit_version
                        textFormat: Text.PlainText
                        font.family: Theme.text_font
                        font.pixelSize: 12
                        color: WindowPalette.dark ? "#ffc8c8c8" : "#ff5c5c5c"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: AboutState.open_link(root.toolkit_address)
                }
            }
        }
        Rectangle {
            objectName: "aboutFooter"
            y: card.height - 64
            width: card.width
            height: 64
            color: Theme.surface_raised
            radius: 8

            // Square top corners; only the card's bottom corners are round.
            Rectangle {
                width: parent.width
                height: 8
                color: parent.color
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.dark ? "#ff333333" : "#ffe5e5e5"
            }
            Button {
                id: okButton
                objectName: "aboutOk"
                x: parent.width - 24 - width
                y: 16
                height: 32
                text: qsTr("OK")
                style: ButtonStyle.Accent
                onClicked: AboutState.close()
            }
        }
    }
}
