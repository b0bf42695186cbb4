import QtQuick
import Orvanel.Ui

// One result of the palette: its title (with its detail under it), its keys
// and its kind. A click runs it; it takes no keys of its own.
Rectangle {
    id: root
    // The row's place in PaletteState.rows and its record's fields.
    property int row_index: 0
    property string title: ""
    property string detail: ""
    property string keys: ""
    property string kind: ""
    readonly property bool is_selected: row_index >= 0 && row_index === PaletteState.selected

    objectName: "paletteRow" + row_index
    height: 40
    radius: Theme.radius
    color: is_selected ? Theme.selection
         : area.containsMouse ? (Theme.dark ? "#17ffffff" : "#12000000") : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + kind + (detail !== "" ? ", " + detail : "") + (keys !== "" ? ", " + keys : "")
    Accessible.selectable: true
    Accessible.selected: is_selected
    Accessible.onPressAction: PaletteState.run(root.row_index)

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: PaletteState.run(root.row_index)
    }
    Column {
        x: 8
        width: Math.max(0, keysText.x - 8 - 8)
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            active: root.detail !== ""
            width: parent.width
            visible: active
            sourceComponent: HintText {
                text: root.detail
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }
    HintText {
        id: keysText
        // As wide as its text (none when empty); a width bound to its own
        // implicit width loops while the text changes.
        x: kindText.x - (text !== "" ? 8 + implicitWidth : 0)
        height: 40
        visible: text !== ""
        text: root.keys
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
    HintText {
        id: kindText
        // At least 64 px, and as wide as the kind's name in the language shown.
        x: root.width - 8 - width
        width: Math.max(64, Math.ceil(implicitWidth))
        height: 40
        text: root.kind
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
