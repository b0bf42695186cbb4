import QtQuick
import Orvanel.Ui

// The Preferences dialog: on the left the title, the search box and the
// sixteen sections; on the right the chosen section's page with "Reset this
// page", the page's suggestion banners, the no-match line and the option
// rows, and under them the message line; in the footer "Reset everything",
// "Back up…", "Restore…", Cancel, Apply and OK. Everything shown lives in PrefsState; every action is one of its
// callbacks. Escape is Cancel, except in a search box that holds text, where
// it empties the search. Enter does nothing.
DialogFrame {
    id: root
    objectName: "preferencesDialog"
    title: qsTr("Preferences")
    largest_width: 860
    largest_height: 560
    first_focus: search
    onDeclined: PrefsState.save(0)

    // Kept between openings: each one starts as a new dialog would, with the
    // search box (emptied) holding the keyboard and both lists at the top.
    function reopened() {
        search.text = Qt.binding(() => PrefsState.detail)
        sectionList.positionViewAtBeginning()
        sectionList.show_chosen()
        optionList.positionViewAtBeginning()
        search.focus_and_select_all()
    }

    // The section `steps` away from the chosen one (Ctrl+Tab, Ctrl+PageDown and
    // their Shift and PageUp ways go round; the arrows in the list stop at its ends).
    function step_section(steps, round) {
        const count = sectionList.count
        if (count === 0)
            return
        const at = Math.max(0, PrefsState.section)
        const next = round ? ((at + steps) % count + count) % count : Math.max(0, Math.min(count - 1, at + steps))
        if (next !== PrefsState.section)
            PrefsState.refresh(next)
    }
    Shortcut {
        sequences: ["Ctrl+Tab", "Ctrl+PgDown"]
        enabled: root.activeFocus
        context: Qt.WindowShortcut
        onActivated: root.step_section(1, true)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Backtab", "Ctrl+PgUp"]
        enabled: root.activeFocus
        context: Qt.WindowShortcut
        onActivated: root.step_section(-1, true)
    }

    readonly property color line_colour: Theme.dark ? "#333333" : "#e5e5e5"
    readonly property color strong_text: Theme.dark ? "#ffffff" : "#1a1a1a"
    readonly property bool searching: PrefsState.detail.trim() !== ""

    Item {
        id: body
        objectName: "preferencesBody"
        width: parent.width
        height: parent.height

        // The navigation pane: square at the right, round at the card's top left.
        Rectangle {
            id: nav
            objectName: "preferencesNav"
            width: 230
            height: body.height
            radius: Theme.radius_large
            color: Theme.surface_raised
            Rectangle {
                x: nav.width - Theme.radius_large
                width: Theme.radius_large
                height: nav.height
                color: nav.color
            }
            Rectangle {
                y: nav.height - Theme.radius_large
                width: nav.width
                height: Theme.radius_large
                color: nav.color
            }
            Rectangle {
                x: 229
                width: 1
                height: nav.height
                color: root.line_colour
            }
            Text {
                id: navTitle
                objectName: "preferencesTitle"
                x: 12
                y: 12
                width: 206
                text: qsTr("Preferences")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: root.strong_text
                font.pixelSize: Theme.scaled_20
                font.family: Theme.text_font
                font.weight: 600
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TextField {
                id: search
                objectName: "preferencesSearch"
                x: 12
                y: navTitle.y + navTitle.height + 8
                width: 206
                height: 32
                error_line: false
                text: PrefsState.detail
                placeholder: qsTr("Search settings")
                accessible_label: qsTr("Search settings")
                onEdited: t => {
                    PrefsState.detail = t
                    PrefsState.search_changed(t)
                }
                onEscape_pressed: {
                    if (PrefsState.detail !== "") {
                        PrefsState.detail = ""
                        search.text = ""
                        PrefsState.search_changed("")
                    } else {
                        PrefsState.save(0)
                    }
                }
            }
            ScrollArea {
                objectName: "preferencesSectionArea"
                x: 12
                y: search.y + search.height + 8
                width: 206
                height: Math.max(50, nav.height - y - 12)
                flickable: sectionList
                ListView {
                    id: sectionList
                    objectName: "preferencesSections"
                    anchors.fill: parent
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: PrefsState.sections
                    // Tab reaches the list; Up, Down, Home and End choose the section.
                    activeFocusOnTab: true
                    Keys.onPressed: event => {
                        const steps = event.key === Qt.Key_Down ? 1 : event.key === Qt.Key_Up ? -1
                                    : event.key === Qt.Key_Home ? -count : event.key === Qt.Key_End ? count : 0
                        if (steps === 0 || event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
                            return
                        root.step_section(steps, false)
                        event.accepted = true
                    }
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Sections")
                    Accessible.focused: activeFocus
                    // The chosen section stays in view, also when a search moves the page.
                    function show_chosen() {
                        if (PrefsState.section >= 0 && PrefsState.section < count)
                            positionViewAtIndex(PrefsState.section, ListView.Contain)
                    }
                    onCountChanged: show_chosen()
                    Connections {
                        target: PrefsState
                        function onSectionChanged() { sectionList.show_chosen() }
                    }
                    delegate: PrefsSectionItem {
                        required property int index
                        required title
                        required level
                        required hit
                        width: sectionList.width
                        section_index: index
                        searching: root.searching
                        list_focused: sectionList.activeFocus
                    }
                }
            }
        }

        // The page of the chosen section.
        Item {
            id: pagePane
            objectName: "preferencesPage"
            x: 230
            width: Math.max(0, body.width - 230)
            height: body.height

            Text {
                id: pageTitle
                objectName: "preferencesSectionTitle"
                x: 24
                y: 24
                width: Math.max(0, resetPage.x - 24 - 8)
                height: resetPage.height
                text: PrefsState.section_title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                color: root.strong_text
                font.pixelSize: Theme.scaled_20
                font.family: Theme.text_font
                font.weight: 600
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                id: resetPage
                objectName: "preferencesResetPage"
                x: pagePane.width - 24 - width
                y: 24
                text: qsTr("Reset this page")
                tooltip: qsTr("Put this page's options back to how they came")
                style: ButtonStyle.Subtle
                compact: true
                onClicked: PrefsState.reset_page()
            }
            // The suggestions of the page, one card each, in the model's order.
            Column {
                id: suggestionColumn
                objectName: "preferencesSuggestions"
                x: 24
                y: pageTitle.y + pageTitle.height + (height > 0 ? 12 : 0)
                width: Math.max(0, pagePane.width - 48)
                spacing: 8
                Repeater {
                    model: PrefsState.suggestions
                    delegate: PrefsSuggestionBanner {
                        required property var model
                        width: suggestionColumn.width
                        suggestion: ({ action: model.action, id: model.id, text: model.text, title: model.title })
                    }
                }
            }
            PrefsNoMatchText {
                id: noMatch
                x: 24
                y: suggestionColumn.y + suggestionColumn.height + 12
                width: Math.max(0, pagePane.width - 48)
                visible: optionList.count === 0
            }
            ScrollArea {
                objectName: "preferencesOptionArea"
                x: 24
                y: (noMatch.visible ? noMatch.y + noMatch.height : suggestionColumn.y + suggestionColumn.height) + 12
                width: Math.max(50, pagePane.width - 48)
                height: Math.max(50, pagePane.height - y - 24 - (message.visible ? message.height + 8 : 0))
                flickable: optionList
                ListView {
                    id: optionList
                    objectName: "preferencesOptions"
                    anchors.fill: parent
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: PrefsState.rows
                    // Gives each row the heading of the row above it.
                    section.property: "heading"
                    Accessible.role: Accessible.List
                    Accessible.name: PrefsState.section_title
                    delegate: PrefsOptionItem {
                        required property int index
                        required heading
                        required label
                        required value_text
                        required description
                        required kind
                        required edited
                        required not_default
                        required hit
                        required ticked
                        row_index: index
                        width: optionList.width
                        searching: root.searching
                    }
                }
            }
            // What the last action did (a backup, a restore, saving), under the
            // options and as wide as the page: whole, on two lines if need be.
            HintText {
                id: message
                objectName: "preferencesMessage"
                visible: text !== ""
                x: 24
                y: pagePane.height - 24 - height
                width: Math.max(0, pagePane.width - 48)
                text: PrefsState.message
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: text === ""
            }
        }
    }

    footer_start: [
        Button {
            id: resetAll
            objectName: "preferencesResetAll"
            text: qsTr("Reset everything")
            tooltip: qsTr("Every option back to how it came")
            style: ButtonStyle.Subtle
            onClicked: PrefsState.reset_all()
        },
        Button {
            id: backUp
            objectName: "preferencesBackUp"
            text: qsTr("Back up…")
            tooltip: qsTr("Save all your settings, toolbars, hotkeys, themes, favorites and formats to a file")
            style: ButtonStyle.Subtle
            onClicked: PrefsState.backup()
        },
        Button {
            id: restore
            objectName: "preferencesRestore"
            text: qsTr("Restore…")
            tooltip: qsTr("Put back everything from a backup, the next time Orvanel starts")
            style: ButtonStyle.Subtle
            onClicked: PrefsState.restore()
        }
    ]
    footer_end: [
        Button {
            id: cancel
            objectName: "preferencesCancel"
            text: qsTr("Cancel")
            onClicked: PrefsState.save(0)
        },
        Button {
            id: apply
            objectName: "preferencesApply"
            text: qsTr("Apply")
            enabled: PrefsState.saved_flag
            onClicked: PrefsState.save(2)
        },
        Button {
            id: ok
            objectName: "preferencesOk"
            text: qsTr("OK")
            style: ButtonStyle.Accent
            onClicked: PrefsState.save(1)
        }
    ]
}
