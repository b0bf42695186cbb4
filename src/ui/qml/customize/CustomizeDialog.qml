import QtQuick
import Orvanel.Ui

// The Customize band at the bottom of the window: a card with the five page
// tabs, the note that the toolbars above stay editable, "Done", and the page
// of the chosen tab (only that one exists). The band is not modal: the rest
// of the window stays usable while it is open. A page wider or taller than
// the card lays out at its least inside a scroll area. The band takes
// the keyboard as it opens, on its page's tab; it is a region of the window's
// Tab cycle, and Escape anywhere in it closes it.
FocusScope {
    id: root
    objectName: "customizeDialog"
    implicitHeight: 330

    // The chosen page's tab takes the keyboard.
    function take_focus() {
        const tab = tabRepeater.itemAt(CustomizeState.page) || tabRepeater.itemAt(0)
        if (tab)
            tab.forceActiveFocus(Qt.TabFocusReason)
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
            event.accepted = true
            CustomizeState.close()
        } else {
            event.accepted = false
        }
    }

    readonly property var tab_texts: [qsTr("Toolbars"), qsTr("Commands"), qsTr("Hotkeys"), qsTr("File types"),
                                      qsTr("Look")]
    readonly property real card_width: Math.max(root.width - 16, tabs.implicitWidth + 24 + 80 + doneButton.implicitWidth)

    Rectangle {
        id: card
        objectName: "customizeCard"
        x: 8
        width: root.card_width
        height: Math.max(0, root.height - 8)
        radius: Theme.radius_large
        color: Theme.surface
        border.width: 1
        border.color: Theme.accent
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Customize")

        Row {
            id: tabs
            x: 12
            y: 8
            spacing: 4
            Repeater {
                id: tabRepeater
                model: root.tab_texts.length
                delegate: SegmentButton {
                    objectName: "customizeTab" + index
                    text: root.tab_texts[index]
                    checked: CustomizeState.page === index
                    onClicked: {
                        CustomizeState.page = index
                        CustomizeState.page_set()
                    }
                }
            }
        }
        // The note elides before "Done" would move out of the card.
        HintText {
            objectName: "customizeNote"
            x: tabs.x + tabs.width + 4
            y: 8
            width: Math.max(0, doneButton.x - 4 - x)
            height: 28
            text: qsTr("  The toolbars above can be changed while this is open.")
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            id: doneButton
            objectName: "customizeDone"
            x: card.width - 12 - width
            y: 8
            height: 28
            text: qsTr("Done")
            style: ButtonStyle.Accent
            compact: true
            onClicked: CustomizeState.close()
        }

        ScrollArea {
            id: pageArea
            objectName: "customizePageArea"
            x: 12
            y: 44
            width: card.width - 24
            height: card.height - 44 - 12
            flickable: pageFlick
            Flickable {
                id: pageFlick
                anchors.fill: parent
                clip: true
                interactive: false
                flickableDirection: Flickable.HorizontalAndVerticalFlick
                contentWidth: Math.max(width, page.item ? page.item.min_width : 0)
                contentHeight: Math.max(height, page.item && page.item.min_height ? page.item.min_height : 0)
                Loader {
                    id: page
                    objectName: "customizePage"
                    width: pageFlick.contentWidth
                    height: pageFlick.contentHeight
                    sourceComponent: CustomizeState.page === 0 ? toolbarsPage
                                   : CustomizeState.page === 1 ? commandsPage
                                   : CustomizeState.page === 2 ? hotkeysPage
                                   : CustomizeState.page === 3 ? typesPage
                                   : CustomizeState.page === 4 ? lookPage : null
                }
            }
        }
    }
    // The band is a region of the window's Tab cycle, after the tool band.
    TabRegion {
        region: 3
        areas: [card]
    }
    Component {
        id: toolbarsPage
        ToolbarEditor {}
    }
    Component {
        id: commandsPage
        UserCommandList {}
    }
    Component {
        id: hotkeysPage
        HotkeysEditor {}
    }
    Component {
        id: typesPage
        FileTypesEditor {}
    }
    Component {
        id: lookPage
        LookPage {}
    }
}
