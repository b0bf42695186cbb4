import QtQuick
import Orvanel.Ui

// The favourites part of the bar: a button per top-level favourite, the
// hint while there is none, and "+". Buttons shrink towards their minimum
// when the width runs short; what still doesn't fit is clipped.
Item {
    id: root
    clip: true

    readonly property int count: MainWindow.favorites_rows ? favorites.count : 0
    // Widths of the favourites' buttons after shrinking.
    property var widths: []

    function layout() {
        const preferred = [], minimum = []
        for (let i = 0; i < favorites.count; ++i) {
            const b = favorites.itemAt(i)
            preferred.push(b ? b.implicitWidth : 64)
            minimum.push(64)
        }
        const fixed = (hint.item ? hint.item.implicitWidth + 2 : 0) + add.implicitWidth
                      + 2 * favorites.count
        widths = Placement.shrink_widths(preferred, minimum, root.width - fixed)
    }
    onWidthChanged: Qt.callLater(layout)

    Row {
        spacing: 2
        height: root.height
        Repeater {
            id: favorites
            model: MainWindow.favorites_rows
            onCountChanged: Qt.callLater(root.layout)
            delegate: FavoriteButton {
                height: Math.max(root.height, 24)
                width: index < root.widths.length ? root.widths[index] : implicitWidth
                bar_index: index
                name: model.name
                is_branch: model.is_branch
                onImplicitWidthChanged: Qt.callLater(root.layout)
                Component.onCompleted: Qt.callLater(root.layout)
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
            onLoaded: Qt.callLater(root.layout)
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
    Component.onCompleted: Qt.callLater(layout)
}
