import QtQuick
import Orvanel.Ui

// The favourites part of the bar: a button per top-level favourite, the
// hint while there is none, and "+". Buttons shrink towards their minimum
// when the width runs short; what still doesn't fit is clipped.
Item {
    id: root
    clip: true

    readonly property int count: MainWindow.favorites_rows ? favorites.count : 0
    // Gives each button its width after shrinking. The widths are set on the
    // buttons there are now, not bound: a button the model removed must not
    // be reached by a later layout.
    function layout() {
        const preferred = [], minimum = []
        for (let i = 0; i < favorites.count; ++i) {
            const b = favorites.itemAt(i)
            preferred.push(b ? b.implicitWidth : 64)
            minimum.push(64)
        }
        const fixed = (hint.item ? hint.item.implicitWidth + 2 : 0) + add.implicitWidth
                      + 2 * favorites.count
        const widths = Placement.shrink_widths(preferred, minimum, root.width - fixed)
        for (let i = 0; i < favorites.count; ++i) {
            const b = favorites.itemAt(i)
            if (b)
                b.width = widths[i]
        }
    }
    // Lays out once the changes of this turn are in; gone with the list.
    Timer {
        id: relayout
        interval: 0
        onTriggered: root.layout()
    }
    onWidthChanged: relayout.restart()

    Row {
        spacing: 2
        height: root.height
        Repeater {
            id: favorites
            model: MainWindow.favorites_rows
            onCountChanged: relayout.restart()
            delegate: FavoriteButton {
                height: Math.max(root.height, 24)
                bar_index: index
                name: model.name
                is_branch: model.is_branch
                onImplicitWidthChanged: relayout.restart()
                Component.onCompleted: relayout.restart()
            }
        }
        Loader {
            id: hint
            active: root.count === 0
            visible: active
            height: root.height
            sourceComponent: FavoritesHint {
                height: root.height
            }
            onLoaded: relayout.restart()
        }
        Button {
            id: add
            objectName: "addFavoriteButton"
            height: Math.max(root.height, 24)
            show_icon: true
            icon: 12
            style: ButtonStyle.Subtle
            compact: true
            tooltip: qsTr("Add the current folder to Favorites (Ctrl+D)")
            onClicked: MainWindow.favorite_current_folder()
        }
    }
    Component.onCompleted: relayout.restart()
}
