import QtQuick
import Orvanel.Ui

// One entry of the Preferences section list: the section's name, indented by
// its level, highlighted while it is the chosen one, dimmed while a search
// finds nothing under it and marked with a dot while it finds something.
Rectangle {
    id: root
    property int section_index: 0
    property string title: ""
    property int level: 0
    property bool hit: false
    property bool searching: false
    // The list has the keyboard: the chosen section is its current row.
    property bool list_focused: false
    readonly property bool is_current: section_index >= 0 && section_index === PrefsState.section

    objectName: "preferencesSection" + section_index
    height: Theme.row_height
    radius: Theme.radius
    color: is_current ? Theme.selection
         : area.containsMouse ? (Theme.dark ? "#17ffffff" : "#12000000") : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: is_current
    Accessible.focused: is_current && list_focused
    Accessible.onPressAction: PrefsState.refresh(section_index)

    Text {
        x: root.level * 16 + 8
        width: Math.max(0, root.width - x - 8 - (dot.active ? 12 : 0))
        height: root.height
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        font.weight: root.level === 0 ? 600 : 400
        color: root.searching && !root.hit ? (Theme.dark ? "#c8c8c8" : "#5c5c5c")
                                            : (Theme.dark ? "#ffffff" : "#1a1a1a")
        Accessible.ignored: true
    }
    Loader {
        id: dot
        active: root.searching && root.hit
        x: root.width - 8 - 8
        y: (root.height - 8) / 2
        sourceComponent: PrefsMatchDot {}
    }
    // The ring of the keyboard's row.
    Loader {
        anchors.fill: parent
        active: root.is_current && root.list_focused
        sourceComponent: FocusRing {}
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: PrefsState.refresh(root.section_index)
    }
}
