import QtQuick
import Orvanel.Ui

// The picture window's content, hosted by its own top-level window: the
// picture fitted (double-click: full screen, wheel: previous or next) or in a
// zoomed view that scrolls, the failure message, the controls bar and the
// tooltip. Every key goes to the application through key_or_command; the
// window writes none of its own properties.
FocusScope {
    id: root
    objectName: "pictureWindow"
    implicitWidth: 1100
    implicitHeight: 760
    focus: true

    readonly property int picture_width: Pictures.width(PictureWindow.picture)
    readonly property int picture_height: Pictures.height(PictureWindow.picture)
    readonly property string picture_label: qsTr("Picture of %1").arg(PictureWindow.file_name)

    Rectangle {
        anchors.fill: parent
        color: "#101010"
    }

    // The key area: every press goes to the application.
    Item {
        id: keyArea
        objectName: "keyArea"
        anchors.fill: parent
        focus: true
        Keys.onPressed: function (event) {
            event.accepted = PictureWindow.key_or_command(KeyText.of(event.key, event.text, event.modifiers),
                                                         (event.modifiers & Qt.ControlModifier) !== 0,
                                                         (event.modifiers & Qt.ShiftModifier) !== 0)
        }
    }

    Loader {
        objectName: "fittedHost"
        active: PictureWindow.fit
        anchors.fill: parent
        sourceComponent: Item {
            readonly property real fit_scale: root.picture_width > 0 && root.picture_height > 0
                                              ? Math.min(width / root.picture_width, height / root.picture_height) : 0
            PictureItem {
                objectName: "fittedPicture"
                image: PictureWindow.picture
                width: root.picture_width * parent.fit_scale
                height: root.picture_height * parent.fit_scale
                x: (parent.width - width) / 2
                y: (parent.height - height) / 2
                Accessible.role: Accessible.Graphic
                Accessible.name: root.picture_label
            }
            MouseArea {
                objectName: "fitPointerArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onDoubleClicked: PictureWindow.toggle_full_screen()
                onWheel: function (wheel) {
                    PictureWindow.step(wheel.angleDelta.y > 0 ? -1 : 1)
                    wheel.accepted = true
                }
            }
        }
    }

    Loader {
        objectName: "zoomedHost"
        active: !PictureWindow.fit
        anchors.fill: parent
        sourceComponent: Flickable {
            id: view
            objectName: "zoomedView"
            readonly property real image_width: root.picture_width * PictureWindow.zoom
            readonly property real image_height: root.picture_height * PictureWindow.zoom
            readonly property real image_x: Math.max(0, (width - image_width) / 2)
            readonly property real image_y: Math.max(0, (height - image_height) / 2)
            contentWidth: Math.max(width, image_width)
            contentHeight: Math.max(height, image_height)
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Only the visible part is drawn, so any zoom of a large picture stays cheap.
            ZoomedPicture {
                objectName: "zoomedPicture"
                x: view.contentX
                y: view.contentY
                width: view.width
                height: view.height
                image: PictureWindow.picture
                zoom: PictureWindow.zoom
                picture_x: view.image_x - view.contentX
                picture_y: view.image_y - view.contentY
                Accessible.role: Accessible.Graphic
                Accessible.name: root.picture_label
            }
        }
    }

    Loader {
        objectName: "messageHost"
        active: PictureWindow.error_text !== ""
        anchors.centerIn: parent
        sourceComponent: Text {
            objectName: "pictureMessage"
            text: PictureWindow.error_text
            color: "#E0E0E0"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Loader {
        objectName: "controlsHost"
        active: PictureWindow.info_shown && !PictureWindow.full_screen
        y: root.height - 48
        width: root.width
        height: 48
        sourceComponent: PictureControls {}
    }

    Loader {
        objectName: "tooltipHost"
        active: TooltipState.visible
        anchors.fill: parent
        sourceComponent: Item {
            FramedPopup {}
        }
    }
}
