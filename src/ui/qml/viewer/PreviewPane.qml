import QtQuick
import Orvanel.Ui

// The preview pane: a header with the pages "Preview" and "Details", the
// button that docks the pane at the other place and the close button, then
// the chosen page. It keeps nothing of its own: everything lives in
// PreviewState, and every action is one of its callbacks.
Rectangle {
    id: root
    objectName: "previewPane"
    color: Theme.surface
    border.width: 1
    border.color: Theme.dark ? "#333333" : "#E5E5E5"
    radius: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: PreviewState.picture_state === 0 ? qsTr("Preview") : qsTr("Details")

    readonly property real body_y: 8 + 28 + 8
    readonly property real body_height: Math.max(0, height - body_y - 8)

    Item {
        id: header
        objectName: "paneHeader"
        x: 8
        y: 8
        width: root.width - 16
        height: 28
        SegmentButton {
            id: previewTab
            objectName: "previewTab"
            x: 0
            height: 28
            text: qsTr("Preview")
            checked: PreviewState.picture_state === 0
            onClicked: {
                PreviewState.picture_state = 0
                PreviewState.host_refresh()
            }
        }
        SegmentButton {
            objectName: "detailsTab"
            x: previewTab.width + 4
            height: 28
            text: qsTr("Details")
            checked: PreviewState.picture_state === 1
            onClicked: {
                PreviewState.picture_state = 1
                PreviewState.host_refresh()
            }
        }
        Button {
            id: closeButton
            objectName: "closeButton"
            anchors.right: parent.right
            height: 28
            show_icon: true
            icon: 11
            style: ButtonStyle.Subtle
            compact: true
            tooltip: qsTr("Close the pane (Alt+P)")
            onClicked: PreviewState.toggle_pane()
        }
        Button {
            objectName: "dockButton"
            anchors.right: closeButton.left
            anchors.rightMargin: 4
            height: 28
            show_icon: true
            icon: PreviewState.docked_bottom ? 25 : 26
            style: ButtonStyle.Subtle
            compact: true
            tooltip: PreviewState.docked_bottom ? qsTr("Dock the pane at the right") : qsTr("Dock the pane at the bottom")
            onClicked: PreviewState.toggle_dock()
        }
    }

    Loader {
        objectName: "previewBody"
        active: PreviewState.picture_state === 0
        x: 8
        y: root.body_y
        width: root.width - 16
        height: root.body_height
        sourceComponent: PreviewContent {}
    }
    Loader {
        objectName: "detailsBody"
        active: PreviewState.picture_state === 1
        x: 8
        y: root.body_y
        width: root.width - 16
        height: root.body_height
        sourceComponent: DetailEditorHost {}
    }
}
