import QtQuick
import Orvanel.Ui

// One background task as a small clickable card: its title, a short
// status at the right (a percentage, "Paused" or "Failed") and a thin bar
// under them; a failed one shows the error glyph before its title.
Rectangle {
    id: root
    property string title: ""
    property int state: 0
    property real progress: 0
    readonly property string percent: String(Math.round(progress * 100))
    readonly property string status_text: state === 2 ? qsTr("Failed") : state === 1 ? qsTr("Paused") : percent + "%"
    readonly property string summary: state === 2 ? qsTr("%1, %2 percent, failed").arg(title).arg(percent)
        : state === 1 ? qsTr("%1, %2 percent, paused").arg(title).arg(percent)
        : qsTr("%1, %2 percent").arg(title).arg(percent)

    signal clicked()
    signal menu_requested(real x, real y)

    // As wide as its title and status want.
    implicitWidth: titleText.x + titleText.implicitWidth + 8 + statusText.implicitWidth + 8
    implicitHeight: 36
    radius: Theme.radius
    color: area.containsMouse ? Theme.fill_hover : Theme.surface_raised
    Accessible.role: Accessible.Button
    Accessible.name: summary
    Accessible.onPressAction: root.clicked()

    // The failure glyph: 14 px, its top on the top of the title's line.
    Icon {
        id: glyph
        objectName: "progressFailureGlyph"
        visible: root.state === 2
        x: 8
        y: 3
        width: 14
        height: 14
        kind: 20
        color: Theme.error
    }
    Text {
        id: titleText
        objectName: "progressTitle"
        x: root.state === 2 ? glyph.x + glyph.width + 4 : 8
        y: 3
        width: statusText.x - x - 8
        text: root.title
        elide: Text.ElideRight
        color: Theme.text
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: statusText
        objectName: "progressStatusText"
        x: root.width - 8 - implicitWidth
        y: 3
        text: root.status_text
        color: Theme.text_secondary
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    ProgressBar {
        x: 8
        y: root.height - 10
        width: root.width - 16
        thin: true
        progress: root.progress
        state: root.state
        label: root.title
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.clicked()
        }
        onReleased: mouse => {
            if (mouse.button === Qt.RightButton) {
                const at = mapToItem(null, mouse.x, mouse.y)
                root.menu_requested(at.x, at.y)
            }
        }
    }
}
