import QtQuick
import Orvanel.Ui

// The 36-px row under the toolbars: the favourites at the left, the drives
// bar and the search cell at the right end, 220 px or as wide as its label
// needs in the language shown (at most a third of the row). The favourites
// get only the width the right end leaves (their buttons shrink, then the
// list is clipped), so the search cell and the drives never leave the window.
Item {
    id: root
    objectName: "favoritesBar"
    height: 36
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Favorites bar")

    readonly property bool list_shown: MainWindow.favorites_bar_shown
    readonly property bool drives_shown: MainState.drives_bar_shown && MainWindow.favorites_bar_shown
    // The closed box's label, after the magnifier (the open field's hint may end in "…").
    TextMetrics {
        id: searchLabel
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        text: qsTranslate("SearchButton", "Search this folder")
    }
    readonly property real search_width: Math.min(Math.max(220, width / 3),
                                                  Math.max(220, Math.ceil(searchLabel.advanceWidth) + 32 + 10))
    readonly property real search_x: width - 8 - search_width
    readonly property real drives_width: drives.item ? drives.item.implicitWidth : 0
    readonly property real drives_x: search_x - (drives_shown ? 2 + drives_width : 0)
    // The list, the spacer and their gaps come before the drives.
    readonly property real list_width: Math.max(0, drives_x - 8 - 4)

    // In the lists' Tab cycle: the tree's Tab gives the keyboard to the bar's
    // first control (MainWindow.favorites_focus_serial), and Tab on its last
    // one goes on to the list.
    function tab_stops() {
        const found = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible || !child.enabled)
                    continue
                if (child.activeFocusOnTab)
                    found.push(child)
                walk(child)
            }
        }
        walk(root)
        return found
    }
    Connections {
        target: MainWindow
        function onFavorites_focus_serialChanged() {
            const stops = root.tab_stops()
            if (stops.length > 0)
                stops[0].forceActiveFocus(Qt.TabFocusReason)
            else
                UiRevision.revision = UiRevision.revision + 1
        }
    }
    // (A shortcut: a control that Tab reaches moves the keyboard itself before
    // the key goes on to the bar.)
    Shortcut {
        sequence: "Tab"
        context: Qt.WindowShortcut
        enabled: {
            const stops = root.tab_stops()
            return stops.length > 0 && root.Window.activeFocusItem === stops[stops.length - 1]
        }
        onActivated: MainWindow.favorites_tab_out()
    }

    // A right press on the row outside its buttons: the menu of the bars.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onPressed: mouse => {
            const at = mapToItem(null, mouse.x, mouse.y)
            MainWindow.show_toolbar_item_menu(-1, -1, at.x, at.y)
        }
    }
    Loader {
        objectName: "favoritesList"
        active: root.list_shown
        x: 8
        width: root.list_width
        height: root.height
        sourceComponent: FavoritesList {
            width: root.list_width
            height: root.height
        }
    }
    Loader {
        id: drives
        objectName: "drivesBar"
        active: root.drives_shown
        x: root.drives_x
        width: root.drives_width
        height: root.height
        sourceComponent: DrivesBar {
            height: root.height
        }
    }
    Loader {
        objectName: "searchButton"
        active: !MainWindow.search_box_shown
        x: root.search_x
        y: 4
        width: root.search_width
        height: 28
        sourceComponent: SearchButton { width: root.search_width }
    }
    Loader {
        objectName: "searchField"
        active: MainWindow.search_box_shown
        x: root.search_x
        width: root.search_width
        height: root.height
        sourceComponent: SearchField { width: root.search_width }
    }
}
