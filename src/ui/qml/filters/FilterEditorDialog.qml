import QtQuick
import Orvanel.Ui

// The filter editor: a rule built line by line, kept when every line or any
// line passes, saved and loaded by name, tried with "Select matches". It
// shows FilterState and raises its callbacks; it never edits a line itself.
DialogFrame {
    id: root
    objectName: "filterEditor"
    title: FilterState.title
    largest_width: 760
    largest_height: 520
    onDeclined: FilterState.close(false)

    readonly property color strong_text: Theme.dark ? "#ffffff" : "#1a1a1a"

    // The point under a chooser's lower left corner, in window coordinates.
    function below(item) {
        const at = item.mapToItem(null, 0, 0)
        return Qt.point(at.x, at.y + Math.max(item.height, 32))
    }

    Item {
        id: body
        objectName: "filterBody"
        x: 24
        y: 24
        width: parent.width - 48
        height: parent.height - 24 - 16

        // Title and the saved filters.
        Item {
            id: header
            width: body.width
            height: 32
            Text {
                objectName: "filterTitle"
                width: Math.min(implicitWidth, header.width - savedChooser.width - 8)
                height: header.height
                verticalAlignment: Text.AlignVCenter
                text: FilterState.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: root.strong_text
                font.pixelSize: Theme.scaled_20
                font.family: Theme.text_font
                font.weight: 600
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            FormField {
                id: savedChooser
                objectName: "savedFilters"
                x: header.width - width
                width: 220
                height: 32
                label: qsTr("Saved filters")
                value: FilterState.saved_filter_label
                onClicked: {
                    const p = root.below(savedChooser)
                    FilterState.saved_filters_menu(p.x, p.y)
                }
            }
        }

        // Every line or any line.
        Row {
            id: matchRow
            y: header.height + 12
            height: 32
            spacing: 8
            Text {
                height: 32
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Keep items that pass")
                textFormat: Text.PlainText
                color: root.strong_text
                font.pixelSize: Theme.scaled_14
                font.family: Theme.text_font
            }
            FormField {
                id: matchChooser
                objectName: "matchChooser"
                width: 170
                height: 32
                label: qsTr("All or any")
                value: FilterState.match_label
                onClicked: {
                    const p = root.below(matchChooser)
                    FilterState.match_menu(p.x, p.y)
                }
            }
        }

        // The lines.
        Rectangle {
            id: linesFrame
            objectName: "filterLines"
            y: matchRow.y + matchRow.height + 12
            width: body.width
            height: Math.max(40, actionRow.y - 12 - y)
            radius: 4
            color: Theme.surface_raised
            clip: true

            Loader {
                active: lineList.count === 0
                anchors.centerIn: parent
                sourceComponent: HintText {
                    objectName: "filterEmptyText"
                    text: qsTr("No lines yet: everything passes. Add a line to start.")
                    font.pixelSize: Theme.scaled_14
                    verticalAlignment: Text.AlignVCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            ScrollArea {
                anchors.fill: parent
                flickable: lineList

                ListView {
                    id: lineList
                    objectName: "filterLineList"
                    anchors.fill: parent
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: FilterState.lines
                    Accessible.role: Accessible.List
                    delegate: Item {
                        id: slot
                        required property int index
                        required property var model
                        width: lineList.width
                        height: lineRow.implicitHeight + 8
                        FilterClauseRow {
                            id: lineRow
                            x: 8
                            y: 4
                            width: slot.width - 16
                            line: slot.model
                            index: slot.index
                        }
                    }
                }
            }
        }

        // Add a line, try it, and what the last action gave.
        Item {
            id: actionRow
            y: body.height - height
            width: body.width
            height: 32
            Row {
                id: actionButtons
                height: 32
                spacing: 8
                Button {
                    objectName: "addLine"
                    text: qsTr("Add a line")
                    show_icon: true
                    icon: 12
                    height: 32
                    onClicked: FilterState.add_clause(0)
                }
                Button {
                    objectName: "selectMatches"
                    text: qsTr("Select matches")
                    tooltip: qsTr("Select what passes in the folder you're in, to check the filter")
                    enabled: FilterState.clauses_valid
                    height: 32
                    onClicked: FilterState.select_matches()
                }
            }
            HintText {
                objectName: "filterMessage"
                x: actionButtons.width + 8
                width: Math.max(0, actionRow.width - x)
                height: 32
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: FilterState.message
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: text === ""
            }
        }
    }

    footer_start: [
        TextField {
            id: nameField
            objectName: "saveName"
            width: 200
            height: 32
            placeholder: qsTr("Name to save it as")
            accessible_label: qsTr("Name to save it as")
            error_line: false
            text: FilterState.save_name
            onEdited: t => FilterState.save_name = t
            onAccepted: FilterState.save()
            onEscape_pressed: FilterState.close(false)
        },
        Button {
            objectName: "saveFilter"
            text: qsTr("Save")
            height: 32
            enabled: FilterState.clauses_valid && FilterState.save_name !== ""
            onClicked: FilterState.save()
        },
        Loader {
            active: FilterState.saved_filter_chosen
            visible: active
            height: 32
            sourceComponent: SavedFilterDeleteButton {}
        }
    ]
    footer_end: [
        Button {
            objectName: "filterCancel"
            text: qsTr("Cancel")
            height: 32
            onClicked: FilterState.close(false)
        },
        Button {
            objectName: "filterAccept"
            text: FilterState.ok_text
            style: ButtonStyle.Accent
            height: 32
            enabled: FilterState.clauses_valid
            onClicked: FilterState.close(true)
        }
    ]
}
