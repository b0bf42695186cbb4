import QtQuick
import Orvanel.Ui

// The Hotkeys page: the commands on the left; on the right (420 px) the
// chosen command's keys, the box that captures pressed keys, the keys as
// text with Clear, where they work, Assign and Remove, and the message line with
// "Use them anyway" when the keys already do something else.
Item {
    id: root
    objectName: "hotkeysEditor"
    readonly property real right_width: 420
    readonly property real min_width: commandsHeading.implicitWidth + 8 + 120 + 12 + right_width
    // The least height at which nothing overlaps (each list at its least); the band scrolls below it.
    readonly property real min_height: Math.max(40 + 50, right.height)
    readonly property color hint_colour: Theme.dark ? "#c8c8c8" : "#5c5c5c"

    // The commands.
    Item {
        id: left
        width: Math.max(0, root.width - root.right_width - 12)
        height: root.height
        SectionHeading {
            id: commandsHeading
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Commands")
        }
        TextField {
            objectName: "hotkeysSearch"
            x: commandsHeading.implicitWidth + 8
            width: Math.max(120, parent.width - x)
            placeholder: qsTr("Find a command")
            accessible_label: qsTr("Find a command's keys")
            text: CustomizeState.hotkeys_search
            error_line: false
            onEdited: value => {
                CustomizeState.hotkeys_search = value
                CustomizeState.hotkeys_refresh()
            }
        }
        FramedList {
            objectName: "hotkeyCommandList"
            y: 40
            width: parent.width
            height: Math.max(50, root.height - y)
            model: CustomizeState.hotkey_rows
            delegate: HotkeyCommandRow {
                width: ListView.view.width
                row_index: index
                label: model.label
                detail: model.detail
                kind: model.kind
                icon: model.icon
            }
        }
    }

    // The chosen command's keys.
    Column {
        id: right
        x: root.width - root.right_width
        width: root.right_width
        spacing: 8
        SectionHeading {
            objectName: "hotkeysTitle"
            width: parent.width
            text: CustomizeState.hotkeys_title
        }
        FramedList {
            id: keysList
            objectName: "hotkeyKeysList"
            width: parent.width
            height: 96
            model: CustomizeState.hotkeys
            delegate: HotkeyKeyRow {
                width: ListView.view.width
                row_index: index
                label: model.label
                detail: model.detail
                kind: model.kind
                icon: model.icon
            }
            HintText {
                visible: keysList.count === 0
                anchors.centerIn: parent
                text: qsTr("No keys of your own for it yet.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Item {
            width: parent.width
            height: 32
            // The capture box: 150 px, or as wide as its two texts need.
            TextMetrics {
                id: captureIdle
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                text: qsTr("Click, then press keys")
            }
            TextMetrics {
                id: captureActive
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                text: qsTr("Press the keys…")
            }
            FocusScope {
                id: capture
                objectName: "hotkeyCapture"
                width: Math.max(150, Math.ceil(Math.max(captureIdle.advanceWidth, captureActive.advanceWidth)) + 12)
                height: 32
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Press the keys")
                // Window shortcuts (Ctrl+letter) reach the box while it has the keyboard.
                Keys.onShortcutOverride: event => event.accepted = true
                Keys.onPressed: event => {
                    // Tab and Shift+Tab without Ctrl leave the box, as everywhere else.
                    if ((event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
                            && !(event.modifiers & Qt.ControlModifier) && !(event.modifiers & Qt.AltModifier))
                        return
                    CustomizeState.hotkey_keys_captured(KeyText.of(event.key, event.text, event.modifiers),
                                                        (event.modifiers & Qt.ControlModifier) !== 0,
                                                        (event.modifiers & Qt.ShiftModifier) !== 0,
                                                        (event.modifiers & Qt.AltModifier) !== 0,
                                                        (event.modifiers & Qt.MetaModifier) !== 0)
                    event.accepted = true
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: Theme.surface
                    border.width: capture.activeFocus ? 2 : 1
                    border.color: capture.activeFocus ? Theme.accent : Theme.dark ? "#9a9a9a" : "#868686"
                    Text {
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 8)
                        elide: Text.ElideRight
                        text: capture.activeFocus ? qsTr("Press the keys…") : qsTr("Click, then press keys")
                        textFormat: Text.PlainText
                        color: root.hint_colour
                        font.pixelSize: Theme.scaled_12
                        font.family: Theme.text_font
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: capture.forceActiveFocus()
                }
            }
            TextField {
                objectName: "hotkeyKeys"
                x: capture.width + 8
                width: clear.x - 8 - x
                placeholder: qsTr("Ctrl+Alt+K")
                accessible_label: qsTr("Keys")
                text: CustomizeState.hotkey_keys_text
                error_line: false
                onEdited: value => CustomizeState.hotkey_keys_text = value
            }
            Button {
                id: clear
                objectName: "hotkeyClear"
                x: parent.width - width
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Clear")
                tooltip: qsTr("Take away the keys typed and the message")
                compact: true
                enabled: CustomizeState.hotkey_keys_text !== "" || CustomizeState.hotkey_message !== ""
                onClicked: CustomizeState.hotkey_clear()
            }
        }
        Item {
            width: parent.width
            height: 32
            FormField {
                id: scope
                objectName: "hotkeyScope"
                width: Math.max(120, assign.x - 8)
                height: 32
                label: qsTr("Where they work")
                value: CustomizeState.hotkey_scope_text
                onClicked: {
                    const at = mapToItem(null, 0, 32)
                    CustomizeState.menu_hotkey_scope(at.x, at.y)
                }
            }
            Button {
                id: assign
                objectName: "hotkeyAssign"
                x: remove.x - 8 - width
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Assign")
                style: ButtonStyle.Accent
                compact: true
                enabled: CustomizeState.hotkeys_command >= 0 && CustomizeState.hotkey_keys_text !== ""
                onClicked: CustomizeState.hotkey_assign(false)
            }
            Button {
                id: remove
                objectName: "hotkeyRemove"
                x: parent.width - width
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Remove")
                compact: true
                enabled: CustomizeState.hotkey_selected >= 0
                onClicked: CustomizeState.hotkeys_changed()
            }
        }
        Item {
            width: parent.width
            height: Math.max(message.implicitHeight, anyway.item ? anyway.item.height : 0)
            Text {
                id: message
                objectName: "hotkeyMessage"
                width: parent.width - (anyway.item ? anyway.item.width + 8 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: CustomizeState.hotkey_message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: CustomizeState.hotkey_message_flag ? (Theme.dark ? "#fce100" : "#9d5d00") : root.hint_colour
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Loader {
                id: anyway
                x: parent.width - (item ? item.width : 0)
                anchors.verticalCenter: parent.verticalCenter
                active: CustomizeState.hotkey_message_flag
                sourceComponent: Button {
                    objectName: "hotkeyAnyway"
                    text: qsTr("Use them anyway")
                    compact: true
                    onClicked: CustomizeState.hotkey_assign(true)
                }
            }
        }
    }
}
