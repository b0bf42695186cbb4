import QtQuick
import Orvanel.Ui

// The attributes-and-dates dialog: one three-state box per attribute (filled
// sets, empty clears, a dash leaves each item as it is), the created and
// modified dates typed with "Now" beside each, and, for folders, everything
// inside them. Everything shown lives in AttributesState; the application
// checks each change and closes the dialog.
DialogFrame {
    id: root
    objectName: "attributesDialog"
    title: AttributesState.title
    panel_width: 480
    onDeclined: AttributesState.accept(false)

    readonly property bool can_apply: AttributesState.error === "" && AttributesState.created_hint === ""
                                      && AttributesState.modified_hint === ""

    Column {
        x: 24
        y: 24
        width: 432
        spacing: 8
        bottomPadding: 16

        Text {
            objectName: "attributesTitle"
            width: parent.width
            text: AttributesState.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        HintText {
            objectName: "attributesHint"
            width: parent.width
            wrapMode: Text.WordWrap
            text: qsTr("A filled box sets it, an empty one clears it, a dash leaves each item as it is.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Column {
            objectName: "attributesList"
            width: parent.width
            topPadding: 4
            spacing: 4
            Repeater {
                model: AttributesState.attributes
                delegate: CheckBox {
                    required property int index
                    required property var model
                    objectName: "attribute_" + model.letter
                    width: 432
                    height: Math.max(24, implicitHeight)
                    tristate: true
                    text: model.letter + "  " + model.label
                    // Shows what the model says; the model is replaced after each toggle.
                    state: model.state
                    onToggled: s => AttributesState.attributes_changed(index, s)
                }
            }
        }
        Loader {
            active: AttributesState.error !== ""
            visible: active
            width: parent.width
            sourceComponent: Text {
                objectName: "attributesError"
                width: 432
                text: AttributesState.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.error
                font.pixelSize: Theme.scaled_12
                font.family: Theme.text_font
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Item {
            width: parent.width
            height: 8
        }
        HintText {
            objectName: "attributesDatesHint"
            width: parent.width
            text: qsTr("Dates, as 2026-11-01 14:30 (leave empty to keep them)")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Repeater {
            model: 2
            delegate: Item {
                id: dateRow
                required property int index
                readonly property bool modified: index === 1
                width: 432
                height: field.height
                Text {
                    width: 72
                    height: 32
                    verticalAlignment: Text.AlignVCenter
                    text: dateRow.modified ? qsTr("Modified") : qsTr("Created")
                    color: Theme.text
                    font.pixelSize: Theme.scaled_14
                    font.family: Theme.text_font
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                TextField {
                    id: field
                    objectName: dateRow.modified ? "attributesModified" : "attributesCreated"
                    x: 80
                    width: 432 - 80 - 8 - nowButton.width
                    text: dateRow.modified ? AttributesState.modified_text : AttributesState.created_text
                    placeholder: dateRow.modified ? AttributesState.modified_current : AttributesState.created_current
                    accessible_label: dateRow.modified ? qsTr("Modified") : qsTr("Created")
                    error: dateRow.modified ? AttributesState.modified_hint : AttributesState.created_hint
                    onEdited: t => {
                        if (dateRow.modified)
                            AttributesState.modified_text = t
                        else
                            AttributesState.created_text = t
                        AttributesState.dates_changed()
                    }
                    onAccepted: AttributesState.accept(true)
                    onEscape_pressed: AttributesState.accept(false)
                }
                Button {
                    id: nowButton
                    objectName: dateRow.modified ? "attributesModifiedNow" : "attributesCreatedNow"
                    x: 432 - width
                    y: (32 - height) / 2
                    compact: true
                    text: qsTr("Now")
                    onClicked: AttributesState.date_now(dateRow.index)
                }
            }
        }
        Loader {
            active: AttributesState.has_folders
            visible: active
            width: parent.width
            sourceComponent: CheckBox {
                objectName: "attributesRecursive"
                width: 432
                height: Math.max(24, implicitHeight)
                text: qsTr("Also everything inside the folders")
                state: AttributesState.recursive ? CheckState.Checked : CheckState.Unchecked
                onToggled: s => {
                    AttributesState.recursive = s === CheckState.Checked
                    state = Qt.binding(() => AttributesState.recursive ? CheckState.Checked : CheckState.Unchecked)
                }
            }
        }
    }

    footer_end: [
        Button {
            objectName: "attributesCancel"
            text: qsTr("Cancel")
            onClicked: AttributesState.accept(false)
        },
        Button {
            objectName: "attributesApply"
            text: qsTr("Apply")
            style: ButtonStyle.Accent
            enabled: root.can_apply
            onClicked: AttributesState.accept(true)
        }
    ]
}
