import QtQuick
import Orvanel.Ui

// The bar along the picture window's bottom edge: the picture's name and its
// status line at the left, seven flat buttons at the right. It keeps no state
// and only raises the window's callbacks.
Rectangle {
    id: root
    objectName: "pictureControls"
    height: 48
    color: "#C0000000"

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        height: parent.height
        spacing: 4
        Button {
            objectName: "previousButton"
            text: qsTr("Previous"); tooltip: qsTr("Left arrow")
            style: ButtonStyle.Subtle; compact: true; height: 48
            onClicked: PictureWindow.step(-1)
        }
        Button {
            objectName: "nextButton"
            text: qsTr("Next"); tooltip: qsTr("Right arrow")
            style: ButtonStyle.Subtle; compact: true; height: 48
            onClicked: PictureWindow.step(1)
        }
        Button {
            objectName: "turnLeftButton"
            text: qsTr("Turn left"); tooltip: "L"
            style: ButtonStyle.Subtle; compact: true; height: 48
            onClicked: PictureWindow.turn(-90)
        }
        Button {
            objectName: "turnRightButton"
            text: qsTr("Turn right"); tooltip: qsTr("R")
            style: ButtonStyle.Subtle; compact: true; height: 48
            onClicked: PictureWindow.turn(90)
        }
        Button {
            objectName: "fitButton"
            text: PictureWindow.fit ? qsTr("Actual size") : qsTr("Fit")
            tooltip: qsTr("F fits, 1 is actual size, + and - zoom")
            style: ButtonStyle.Subtle; compact: true; height: 48
            onClicked: PictureWindow.toggle_fit()
        }
        Button {
            objectName: "slideshowButton"
            text: PictureWindow.slideshow ? qsTr("Stop slideshow") : qsTr("Slideshow")
            tooltip: qsTr("S")
            style: ButtonStyle.Subtle; compact: true; height: 48
            onClicked: PictureWindow.toggle_slideshow()
        }
        Button {
            objectName: "fullScreenButton"
            text: qsTr("Full screen"); tooltip: qsTr("F11; Esc leaves it")
            style: ButtonStyle.Subtle; compact: true; height: 48
            onClicked: PictureWindow.toggle_full_screen()
        }
    }

    Column {
        x: 12
        width: Math.max(0, buttons.x - 4 - x)
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "pictureName"
            width: parent.width
            text: PictureWindow.file_name
            horizontalAlignment: Text.AlignLeft  // at the start in either direction of writing
            color: "#FFFFFF"
            font.weight: 600
            elide: Text.ElideRight
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "pictureStatus"
            width: parent.width
            text: PictureWindow.info_text
            color: "#C8C8C8"
            font.pixelSize: Theme.scaled_12
            elide: Text.ElideRight
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
