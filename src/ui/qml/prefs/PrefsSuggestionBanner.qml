import QtQuick
import Orvanel.Ui

// One suggestion of the Preferences dialog above a page's rows: a tinted card
// with an accent strip at its left edge, a light bulb, the headline, the
// paragraph and two buttons, the suggestion's action and "No thanks". Both
// hand the suggestion's id back to PrefsState; the banner goes only through
// the model. Where a check box text is given, a check box follows the
// buttons, as wide as the card's content less 24 px; its toggles are told
// through check_toggled.
Rectangle {
    id: root
    objectName: "prefsSuggestion"
    property var suggestion: ({ action: "", id: "", text: "", title: "" })
    property bool accent_strip: true
    property string check_text: ""
    readonly property real content_width: Math.max(0, width - 24)

    signal check_toggled(int state)

    implicitHeight: Math.max(16, column.height) + 24
    height: implicitHeight
    radius: 4
    color: Theme.dark ? "#3a3320" : "#fff7e0"
    border.width: 1
    border.color: Theme.dark ? "#333333" : "#e5e5e5"
    Accessible.role: Accessible.Grouping
    Accessible.name: root.suggestion.title

    Loader {
        objectName: "prefsSuggestionStripPart"
        active: root.accent_strip
        x: 1
        y: 4
        width: 3
        height: Math.max(0, root.height - 8)
        sourceComponent: Rectangle {
            objectName: "prefsSuggestionStrip"
            color: Theme.accent
            border.width: 0
            radius: 1
        }
    }
    Icon {
        objectName: "prefsSuggestionIcon"
        x: 12
        y: 12
        width: 16
        height: 16
        kind: 37
        color: Theme.accent_text
    }
    Column {
        id: column
        x: 40
        y: 12
        width: Math.max(0, root.width - 52)
        spacing: 4
        Text {
            objectName: "prefsSuggestionTitle"
            width: column.width
            text: root.suggestion.title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_14
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        HintText {
            objectName: "prefsSuggestionText"
            width: column.width
            text: root.suggestion.text
            wrapMode: Text.WordWrap
            lineHeight: 1.0
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            width: column.width
            height: 4 + Math.max(24, action.implicitHeight)
            Row {
                y: 4
                spacing: 8
                Button {
                    id: action
                    objectName: "prefsSuggestionAction"
                    text: root.suggestion.action
                    style: ButtonStyle.Accent
                    compact: true
                    onClicked: PrefsState.suggestion_action(root.suggestion.id)
                }
                Button {
                    objectName: "prefsSuggestionDismiss"
                    text: qsTr("No thanks")
                    tooltip: qsTr("Don't suggest this again")
                    accessible_label: qsTr("No thanks, don't suggest this again: %1").arg(root.suggestion.title)
                    style: ButtonStyle.Subtle
                    compact: true
                    onClicked: PrefsState.suggestion_dismiss(root.suggestion.id)
                }
            }
        }
        Loader {
            objectName: "prefsSuggestionCheckPart"
            active: root.check_text !== ""
            visible: active
            width: Math.max(0, root.content_width - 24)
            height: item ? item.implicitHeight : 0
            sourceComponent: CheckBox {
                objectName: "prefsSuggestionCheck"
                width: Math.max(0, root.content_width - 24)
                text: root.check_text
                onToggled: s => root.check_toggled(s)
            }
        }
    }
}
