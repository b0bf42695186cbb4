import QtQuick
import Orvanel.Ui

// One of a set of exclusive choices: a bold title over a wrapped
// description, picked by a click, Return or Space. The parent marks the
// current one `selected` and reacts to `clicked`. Assistive technology sees
// a radio button, checked while it is the current choice.
FocusScope {
    id: root
    property string title: ""
    property string description: ""
    property bool selected: false
    readonly property real content_height: 16 + titleText.implicitHeight + 4 + descriptionText.implicitHeight + 16

    signal clicked()

    implicitWidth: Math.max(titleText.implicitWidth, descriptionText.implicitWidth) + 32
    implicitHeight: content_height + 32
    activeFocusOnTab: true

    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: title
    Accessible.description: description
    Accessible.onPressAction: root.clicked()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            root.clicked()
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "choiceFace"
        anchors.fill: parent
        radius: 4
        color: area.containsMouse ? Theme.surface_hover : Theme.surface
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? Theme.accent
            : Theme.dark ? (area.containsMouse ? "#ff9a9a9a" : "#ff333333")
            : (area.containsMouse ? "#ff868686" : "#ffe5e5e5")
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    Text {
        id: titleText
        x: 16
        y: 16
        width: root.width - 32
        text: root.title
        textFormat: Text.PlainText
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        font.weight: 600
        color: Theme.dark ? "#ffffffff" : "#ff1a1a1a"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    HintText {
        id: descriptionText
        x: 16
        y: titleText.y + titleText.height + 4
        width: root.width - 32
        text: root.description
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OutlinedBox {
        objectName: "choiceOutline"
        visible: root.activeFocus
        width: root.width
        height: root.height
        radius: 4
    }
}
