import QtQuick
import Orvanel.Ui

// The floating box that shows what is typed into a file list: a key cap with
// "Find" (or "Go" for a path) and the typed text, red-bordered while no name
// begins with it. It takes no input: the keys stay with the list.
Item {
    id: root
    property string typed_text: ""
    property string action_text: ""
    property bool no_match: false
    // The width of the display and the height of its file area.
    property real area_width: 0
    property real area_height: 0

    readonly property bool is_go: action_text === qsTr("Go")

    width: Math.min(area_width - 24, Math.max(220, typed.implicitWidth + 90))
    height: 32
    x: area_width - width - 12
    y: area_height - height - 12
    enabled: false

    DropShadow {
        width: root.width
        height: root.height
        radius: 4
        blur: 16
        offset_y: 8
        color: Theme.dark ? "#66000000" : "#24000000"
    }
    Rectangle {
        id: box
        objectName: "find_in_folder_box"
        anchors.fill: parent
        radius: 4
        color: Theme.surface
        border.width: 1
        border.color: root.no_match ? Theme.error : Theme.border_strong
        clip: true

        // The typed text is the field's value for assistive technology.
        readonly property string text: root.typed_text
        Accessible.role: Accessible.EditableText
        Accessible.name: root.is_go ? qsTr("Go to path") : qsTr("Find in folder")
        Accessible.description: root.typed_text

        Rectangle {
            id: cap
            objectName: "find_in_folder_cap"
            x: 8
            y: 6
            width: cap_text.implicitWidth + 12
            height: 20
            radius: 4
            color: Theme.selection
            Text {
                id: cap_text
                x: (cap.width - width) / 2
                y: (cap.height - height) / 2
                text: root.action_text
                textFormat: Text.PlainText
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_12
                font.weight: Font.DemiBold
                color: Theme.text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            id: typed
            objectName: "find_in_folder_text"
            x: cap.x + cap.width + 8
            width: Math.max(0, box.width - x - 8)
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: root.typed_text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_14
            color: Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
