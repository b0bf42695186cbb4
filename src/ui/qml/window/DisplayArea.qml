import QtQuick
import Orvanel.Ui

// The window's displays: one DisplayPane per entry of the displays model,
// side by side (the first at the left) or stacked (the first on top), and
// the splitter in the 8-px gap while there are exactly two. Each display
// keeps a strip at its left for its own folder tree while the tree is shown
// once per display.
Item {
    id: area
    objectName: "displayArea"

    readonly property int count: displays.count
    // The window's overlay holds the keyboard: the displays and trees don't take it when asked.
    property bool focus_blocked: false
    // No display counts as one: the splitter shows with exactly two.
    readonly property int display_count: Math.max(1, displays.count)
    readonly property real display_inset: MainWindow.tree_shown && MainWindow.tree_per_display
                                          ? MainWindow.tree_width + 8 : 0
    readonly property real split_length: MainWindow.vertical ? height : width
    readonly property real display_min_length: Placement.display_min_length(split_length, display_inset,
                                                                            MainWindow.vertical)
    readonly property real split_position: Placement.split_position(display_count, MainWindow.split, split_length,
                                                                    display_min_length)

    // The display pane at `index`, or null.
    function pane(index) { return displays.itemAt(index) }

    Repeater {
        id: displays
        model: MainWindow.displays_model
        delegate: DisplayPane {
            readonly property rect place: Placement.display_rect(index, MainWindow.vertical, area.split_position,
                                                                 area.display_inset, area.width, area.height)
            objectName: "display" + index
            display: index
            focus_blocked: area.focus_blocked
            x: place.x
            y: place.y
            width: Math.max(0, place.width)
            height: Math.max(0, place.height)
        }
    }
    // One tree per display, at the start of each display's area.
    Repeater {
        objectName: "displayTrees"
        model: MainWindow.tree_shown && MainWindow.tree_per_display ? displays.count : 0
        delegate: TreeHost {
            required property int index
            readonly property rect place: Placement.display_rect(index, MainWindow.vertical, area.split_position,
                                                                 area.display_inset, area.width, area.height)
            objectName: "displayTree" + index
            display_index: index
            focus_blocked: area.focus_blocked
            window_width: area.Window.width
            x: MainWindow.vertical ? 0 : place.x - area.display_inset
            y: MainWindow.vertical ? place.y : 0
            width: MainWindow.tree_width
            height: MainWindow.vertical ? place.height : area.height
        }
    }
    Loader {
        objectName: "splitterHost"
        active: area.display_count === 2
        // Its type loads when a second display first shows, not with the window.
        function make() {
            setSource("DisplaySplitter.qml", {
                position: Qt.binding(() => area.split_position),
                split_length: Qt.binding(() => area.split_length),
                across_length: Qt.binding(() => MainWindow.vertical ? area.width : area.height)
            })
        }
        Component.onCompleted: if (active) make()
        onActiveChanged: if (active && source.toString() === "") make()
    }
}
