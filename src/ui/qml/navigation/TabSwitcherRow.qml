import QtQuick
import Orvanel.Ui

// One tab in the tab switcher: a folder glyph, the tab's name in bold over
// its location, a lock when the tab is locked and, with two displays, the
// display it is in. It is highlighted while it is the switcher's current
// row; a click (or the default accessibility action) picks it.
Rectangle {
    id: root
    // The row's place in MainState.switcher_rows and its entry there.
    property int row_index: -1
    property var entry: null
    readonly property string title: entry ? entry.title : ""
    readonly property string path: entry ? entry.path : ""
    readonly property string display_label: entry ? entry.display_label : ""
    readonly property bool locked: entry ? entry.locked : false
    readonly property bool selected: row_index >= 0 && row_index === MainState.switcher_selected
    readonly property string accessible_text: title + (display_label !== "" ? ", " + display_label : "")
                                              + (locked ? qsTr(", locked") : "")

    signal clicked()

    objectName: "switcherRow" + row_index
    width: 424
    height: 40
    radius: 4
    color: selected ? Theme.selection
         : area.containsMouse ? (Theme.dark ? "#17ffffff" : "#12000000") : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: accessible_text
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: root.clicked()

    // The glyphs and the display's name keep their widths, the name ending
    // at the row's right edge in every row (a column of its own, whatever
    // the length of the paths); the text column takes the rest.
    readonly property real lock_width: locked ? 12 + 8 : 0
    readonly property real label_natural: display_label !== "" ? Math.ceil(displayText.implicitWidth) : 0
    readonly property real free_width: 408 - 16 - 8 - lock_width - (display_label !== "" ? 8 : 0)
    readonly property real text_width: Math.max(0, free_width - label_natural)

    FolderIcon {
        x: 8
        y: 12
        width: 16
        height: 16
    }
    Column {
        x: 8 + 16 + 8
        width: root.text_width
        anchors.verticalCenter: parent.verticalCenter
        Text {
            id: titleText
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_14
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: root.title
        }
        HintText {
            id: pathText
            width: parent.width
            text: root.path
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Icon {
        visible: root.locked
        x: 8 + 16 + 8 + root.text_width + 8
        y: 12
        width: 12
        height: 16
        kind: 13
        color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
    }
    HintText {
        id: displayText
        visible: root.display_label !== ""
        x: 8 + 16 + 8 + root.text_width + 8 + root.lock_width
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: root.display_label
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !visible
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
