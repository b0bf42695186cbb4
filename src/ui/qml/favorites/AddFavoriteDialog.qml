import QtQuick
import Orvanel.Ui

// "Add to Favorites": the name (reported at every edit) and the place it
// goes in, chosen from the window's menu under the field; Enter or "Add"
// adds it, Escape or "Cancel" leaves. The window decides and closes it.
DialogFrame {
    id: root
    objectName: "addFavoriteDialog"
    title: qsTr("Add to Favorites")
    panel_width: 420
    first_focus: nameField
    onDeclined: MainWindow.add_favorite_cancelled()

    // The keyboard goes back to the name, as after the place menu.
    function take_focus() { nameField.input.forceActiveFocus(Qt.OtherFocusReason) }

    Column {
        x: 24
        y: 24
        width: 372
        spacing: 12
        bottomPadding: 24

        Text {
            width: parent.width
            text: qsTr("Add to Favorites")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: 20 * Theme.scale
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            text: qsTr("Name")
            textFormat: Text.PlainText
            color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
            font.pixelSize: 12 * Theme.scale
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextField {
            id: nameField
            objectName: "favoriteName"
            width: parent.width
            text: MainWindow.add_favorite_name
            placeholder: qsTr("Favorite name")
            accessible_label: qsTr("Name")
            onEdited: t => MainWindow.favorite_add_event(t)
            onAccepted: t => {
                MainWindow.favorite_add_event(t)
                MainWindow.confirm_add_favorite()
            }
            onEscape_pressed: MainWindow.add_favorite_cancelled()
        }
        Text {
            text: qsTr("Put it in")
            textFormat: Text.PlainText
            color: Theme.dark ? "#c8c8c8" : "#5c5c5c"
            font.pixelSize: 12 * Theme.scale
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FormField {
            id: placeField
            objectName: "favoritePlace"
            width: parent.width
            height: 32
            label: qsTr("Put it in")
            value: MainWindow.add_favorite_place
            onClicked: {
                const at = mapToItem(null, 0, height)
                MainWindow.favorites_branch_menu(at.x, at.y)
            }
        }
    }
    footer_end: [
        Button {
            objectName: "favoriteCancel"
            height: 32
            text: qsTr("Cancel")
            onClicked: MainWindow.add_favorite_cancelled()
        },
        Button {
            objectName: "favoriteAdd"
            height: 32
            style: ButtonStyle.Accent
            text: qsTr("Add")
            onClicked: MainWindow.confirm_add_favorite()
        }
    ]
}
