import QtQuick
import Orvanel.Ui

// One title of the menu bar: its text with the access letter underlined; lit
// when pointed at, focused from the keyboard or open. A left press asks for
// its menu below it; while a menu of the bar is shown, pointing at another
// title switches to that title's menu; the keyboard's request, which the
// menu bar passes on, opens it. The bar names it ("menuTitle" and its index)
// as it adds it.
Rectangle {
    id: root
    property int index: -1
    property string title: ""
    // The text before the access letter, and the letter: from the two lists
    // the application fills once, when the window opens; read again by
    // place_underline (in place of a binding and a handler each).
    property string prefix: ""
    property string access_letter: ""
    readonly property bool is_open: index === MainWindow.open_menu
    readonly property bool is_focused: index === MainWindow.menu_bar_focus

    function open_menu() {
        const at = mapToItem(null, 0, 0)
        MainWindow.open_menubar_menu(index, at.x, at.y + 24)
    }

    // Its width follows this.
    implicitWidth: label.implicitWidth + 16
    implicitHeight: 24
    height: 24
    radius: Theme.radius
    border.width: is_focused ? 1 : 0
    border.color: Theme.border_strong
    color: is_open ? Theme.selection : (area.containsMouse || is_focused) ? Theme.fill_hover : "transparent"
    Accessible.role: Accessible.MenuItem
    Accessible.name: title
    Accessible.onPressAction: MenuByKey.run(() => { open_menu() })

    Text {
        id: label
        x: 8
        y: (24 - implicitHeight) / 2
        text: root.title
        textFormat: Text.PlainText
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_12
        color: Theme.text
        Accessible.ignored: true
        onFontChanged: root.place_underline()
    }
    // The underline lies under the letter, after the text before it, each
    // as wide and the letter as high as a text item of its own in the
    // title's font has them; measured by the bar's one measuring text and
    // laid here when its font changes, and by the bar as it adds the title
    // and as the lists of its parts change (in place of a binding for each
    // of its places).
    property Text measure: null
    function place_underline() {
        prefix = Rows.text(MainWindow.menu_title_prefixes, index)
        access_letter = Rows.text(MainWindow.menu_access_letters, index)
        if (!measure)
            return
        measure.font = label.font
        measure.text = prefix
        underline.x = 8 + (prefix !== "" ? measure.implicitWidth : 0)
        measure.text = access_letter
        underline.y = (24 + measure.implicitHeight) / 2 - 1
        underline.width = access_letter !== "" ? measure.implicitWidth : 0
        underline.visible = underline.width > 0
    }
    onMeasureChanged: place_underline()
    Rectangle {
        id: underline
        objectName: "titleUnderline"
        x: 8
        y: 11
        width: 0
        height: 1
        visible: false
        color: Theme.text_secondary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        // Every button stops here: a right press on a title does nothing.
        acceptedButtons: Qt.AllButtons
        onPressed: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.open_menu()
        }
        onContainsMouseChanged: {
            // Pointed at while another title's menu is shown.
            if (containsMouse && MainWindow.open_menu >= 0 && MainWindow.popup_menu_open && !root.is_open) {
                const at = root.mapToItem(null, 0, 0)
                MainWindow.show_menubar_menu(root.index, at.x, at.y + 24)
            }
        }
    }
}
