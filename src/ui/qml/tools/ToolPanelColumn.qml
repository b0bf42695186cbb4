import QtQuick
import Orvanel.Ui

// The tool band under the displays: a card with the Find, Synchronize and
// Duplicates tabs and a close button, over the panel of the chosen tool. The
// window gives it its height by tool (300, 360 or 200 px); the card keeps 8 px
// free at its sides and below. Escape anywhere in it that no control takes
// closes it.
Item {
    id: root
    objectName: "toolPanelColumn"
    readonly property int kind: ToolsState.panel_kind
    readonly property real band_height: kind === 0 ? 300 : kind === 1 ? 360 : 200
    readonly property string title: kind === 0 ? qsTr("Find") : kind === 1 ? qsTr("Synchronize") : qsTr("Duplicates")
    // The card never gets narrower than what its rows need.
    readonly property real content_min_width: Math.max(header.implicitWidth,
                                                       panelHost.item ? panelHost.item.min_width : 0) + 24

    implicitHeight: band_height

    function choose(k) {
        ToolsState.panel_kind = k
        ToolsState.toolbar_refresh()
    }

    Rectangle {
        id: card
        objectName: "toolCard"
        x: 8
        width: Math.max(root.width - 16, root.content_min_width)
        height: root.band_height - 8
        radius: Theme.radius_large
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
        Accessible.role: Accessible.Grouping
        Accessible.name: root.title

        // Holds the keyboard for the band's controls; not a stop of its own.
        FocusScope {
            id: scope
            anchors.fill: parent
            Keys.onPressed: event => {
                if (event.text === "\u001b" || event.key === Qt.Key_Escape) {
                    ToolsState.close()
                    event.accepted = true
                } else {
                    event.accepted = false
                }
            }

            CellRow {
                id: header
                objectName: "toolTabs"
                x: 12
                y: 8
                width: card.width - 24
                spacing: 4
                SegmentButton {
                    objectName: "findTab"
                    text: qsTr("Find")
                    checked: root.kind === 0
                    onClicked: root.choose(0)
                }
                SegmentButton {
                    objectName: "syncTab"
                    text: qsTr("Synchronize")
                    checked: root.kind === 1
                    onClicked: root.choose(1)
                }
                SegmentButton {
                    objectName: "dupesTab"
                    text: qsTr("Duplicates")
                    checked: root.kind === 2
                    onClicked: root.choose(2)
                }
                Item {
                    CellRow.min_width: 0
                    CellRow.stretch: 1
                }
                Button {
                    objectName: "closeToolPanel"
                    style: ButtonStyle.Subtle
                    compact: true
                    show_icon: true
                    icon: 11
                    tooltip: qsTr("Close the panel")
                    CellRow.min_height: 24
                    onClicked: ToolsState.close()
                }
            }
            Loader {
                id: panelHost
                objectName: "toolPanelHost"
                x: 12
                y: header.y + header.height + 8
                width: card.width - 24
                height: Math.max(0, card.height - y - 12)
                sourceComponent: root.kind === 0 ? findPanel : root.kind === 1 ? syncPanel
                                 : root.kind === 2 ? dupesPanel : null
                // The panel's first field takes the keyboard as the panel opens or turns to another tool.
                onLoaded: {
                    if (item && typeof item.take_focus === "function")
                        item.take_focus()
                }
            }
        }
    }
    // The band is a region of the window's Tab cycle, after the displays and the tree.
    TabRegion {
        region: 2
        areas: [scope]
    }
    // The tool's key (Ctrl+F) while it shows: its first field takes the keyboard.
    Connections {
        target: MainWindow
        function onBar_focus_serialChanged() {
            if (MainWindow.bar_focus_target === 4 && panelHost.item && typeof panelHost.item.take_focus === "function")
                panelHost.item.take_focus()
        }
    }
    Component {
        id: findPanel
        FindPanel {}
    }
    Component {
        id: syncPanel
        SyncPanel {}
    }
    Component {
        id: dupesPanel
        DuplicatesPanel {}
    }
}
