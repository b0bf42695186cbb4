import QtQuick
import Orvanel.Ui

// One row of the popup menu, as wide as the menu's list: a 9-px separator
// line, or an entry 32 px high (the row content): marks in a 16-px column,
// the label with its access letter underlined, the shortcut at the right and
// a chevron for a submenu. It lights up under the pointer and as the
// keyboard's row, and a click chooses it unless it is disabled.
Item {
    id: root
    property int row_index: -1
    property string label: ""
    property string font_name: ""
    property string letter: ""
    property string before_letter: ""
    property string shortcut: ""
    property var picture
    property bool checked: false
    property bool checkable: false
    property bool danger: false
    property bool disabled: false
    property bool separator: false
    property bool submenu: false
    property int glyph: 0
    property bool has_glyph: false
    property bool admin: false

    readonly property bool has_picture: Pictures.width(picture) > 0
    readonly property bool lit: !disabled && !separator && (row_index >= 0 && row_index === MainWindow.completion_row || area.containsMouse)
    readonly property real label_width: width - 32 - 8 - (shortcut !== "" ? shortcutText.implicitWidth + 8 : 0)
                                        - (submenu ? 20 : 0)

    width: 292
    height: separator ? 9 : 32

    function choose() {
        if (!disabled && !separator)
            MainWindow.popup_choose(row_index)
    }

    Rectangle {
        objectName: "separatorLine"
        visible: root.separator
        x: 4
        y: 4
        width: root.width - 8
        height: 1
        color: Theme.border
        Accessible.role: Accessible.Separator
        Accessible.ignored: !root.separator
    }

    // The row content.
    Rectangle {
        objectName: "rowBackground"
        visible: !root.separator
        width: root.width
        height: 32
        radius: Theme.radius
        color: root.lit ? Theme.fill_hover : "transparent"
        // A menu item: checkable when its row can be checked, disabled when
        // its row is (and says so).
        enabled: !root.disabled
        Accessible.role: Accessible.MenuItem
        Accessible.name: root.label
        Accessible.description: root.disabled ? qsTr("Not available now") : ""
        Accessible.checkable: root.checkable || root.checked
        Accessible.checked: root.checked
        // The keyboard's row is the focused one.
        // A row being let go has the index -1: never the lit one, also while none is.
        Accessible.focused: !root.separator && root.row_index >= 0 && root.row_index === MainWindow.completion_row
        Accessible.ignored: root.separator
        Accessible.onPressAction: MenuByKey.run(() => { root.choose() })

        Rectangle {
            visible: root.checked && root.has_glyph
            x: 8 - 3
            y: 5
            width: 22
            height: 22
            radius: Theme.radius
            color: Colors.with_alpha(Theme.accent, 0.2 * Theme.accent.a)
        }
        Icon {
            visible: root.checked && !root.has_glyph
            x: 8
            y: 8
            width: 16
            height: 16
            kind: 9
            color: Theme.text
        }
        Icon {
            visible: root.has_glyph && !root.has_picture
            x: 8
            y: 8
            width: 16
            height: 16
            kind: root.glyph
            color: root.disabled ? Theme.text_disabled : root.checked ? Theme.accent_text : Theme.text_secondary
        }
        Loader {
            active: !root.checked && root.has_picture
            x: 8
            y: 8
            // Set only while the row has a picture: a row whose menu is
            // being let go reads none, which is no image.
            sourceComponent: PictureItem {
                id: rowPicture
                width: 16
                height: 16
                function take() {
                    if (Pictures.width(root.picture) > 0)
                        image = root.picture
                }
                Component.onCompleted: take()
                Connections {
                    target: root
                    function onPictureChanged() { rowPicture.take() }
                }
            }
        }
        Loader {
            active: root.admin
            x: 8 + 8
            y: 5
            sourceComponent: PathItem {
                width: 10
                height: 11
                view_width: 10
                view_height: 11
                path: "M 5 0.5 L 9.5 2 L 9.5 5.5 Q 9.5 8.8 5 10.5 Q 0.5 8.8 0.5 5.5 L 0.5 2 Z"
                fill: Theme.accent
                stroke: Theme.surface
                stroke_width: 1
            }
        }

        Text {
            id: labelText
            x: 32
            width: Math.max(0, root.label_width)
            height: 32
            text: root.label
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            font.family: root.font_name !== "" ? root.font_name : Theme.text_font
            font.pixelSize: Theme.scaled_14
            color: root.disabled ? Theme.text_disabled : root.danger ? Theme.error : Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: root.label
            Accessible.ignored: root.separator
        }
        // The access letter's underline, measured in the label's font.
        Loader {
            active: root.letter !== "" && !root.disabled
            x: 32
            sourceComponent: Item {
                Text {
                    id: before
                    visible: false
                    text: root.before_letter
                    textFormat: Text.PlainText
                    font: labelText.font
                }
                Text {
                    id: key
                    visible: false
                    text: root.letter
                    textFormat: Text.PlainText
                    font: labelText.font
                }
                Rectangle {
                    objectName: "accessUnderline"
                    x: before.implicitWidth
                    y: (32 + key.implicitHeight) / 2 - 1
                    width: key.implicitWidth
                    height: 1
                    color: Theme.text_secondary
                }
            }
        }
        Text {
            id: shortcutText
            visible: root.shortcut !== ""
            x: root.width - 8 - (root.submenu ? 20 : 0) - implicitWidth
            height: 32
            text: root.shortcut
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_12
            color: Theme.text_secondary
            // Read after the label: the row's shortcut, or what its submenu holds ("2 shown").
            Accessible.role: Accessible.StaticText
            Accessible.name: root.shortcut
            Accessible.ignored: !visible
        }
        Icon {
            visible: root.submenu
            x: root.width - 8 - 12
            y: 10
            width: 12
            height: 12
            kind: 5
            color: Theme.text_secondary
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: !root.disabled && !root.separator
        hoverEnabled: true
        onClicked: root.choose()
    }
}
