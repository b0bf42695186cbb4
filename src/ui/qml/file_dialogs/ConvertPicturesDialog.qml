import QtQuick
import Orvanel.Ui

// The convert-pictures dialog: the format (with the JPEG quality), a size the
// pictures are fitted inside, a turn, and the folder they go to; the line
// below says where they go, or what is wrong with the typed options.
// Everything shown lives in ConvertState; the application checks each
// change and closes the dialog.
DialogFrame {
    id: root
    objectName: "convertDialog"
    title: qsTr("Convert pictures")
    panel_width: 520
    onDeclined: ConvertState.accept(false)

    component FieldLabel: Text {
        width: 110
        height: 32
        verticalAlignment: Text.AlignVCenter
        color: Theme.text
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    function menu_point(field) {
        return field.mapToItem(null, 0, Math.max(field.height, 32))
    }

    Column {
        x: 24
        y: 24
        width: 472
        spacing: 12
        bottomPadding: 16

        Text {
            objectName: "convertTitle"
            width: parent.width
            text: ConvertState.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            width: parent.width
            height: 32
            spacing: 8
            FieldLabel { text: qsTr("Make them") }
            FormField {
                id: formatField
                objectName: "convertFormat"
                width: 220
                height: 32
                label: qsTr("Format")
                value: ConvertState.format_label
                onClicked: {
                    const at = root.menu_point(formatField)
                    ConvertState.format_menu(at.x, at.y)
                }
            }
        }
        Loader {
            objectName: "convertQualityRow"
            active: ConvertState.quality_applies
            visible: active
            width: parent.width
            sourceComponent: Row {
                width: 472
                height: 32
                spacing: 8
                FieldLabel { text: qsTr("Quality") }
                NamingTextField {
                    objectName: "convertQuality"
                    width: 64
                    height: 32
                    label: qsTr("Quality")
                    text: ConvertState.quality_text
                    onEdited: {
                        ConvertState.quality_text = text
                        ConvertState.changed()
                    }
                }
                HintText {
                    width: Math.max(0, parent.width - x)
                    height: 32
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("1 to 100; 85 to 95 keeps photos looking the same")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        Row {
            width: parent.width
            height: 32
            spacing: 8
            FieldLabel { text: qsTr("Fit inside") }
            NamingTextField {
                objectName: "convertWidth"
                width: 64
                height: 32
                label: qsTr("Width")
                text: ConvertState.max_width_text
                onEdited: {
                    ConvertState.max_width_text = text
                    ConvertState.changed()
                }
            }
            HintText {
                height: 32
                verticalAlignment: Text.AlignVCenter
                text: "\u00D7"
            }
            NamingTextField {
                objectName: "convertHeight"
                width: 64
                height: 32
                label: qsTr("Height")
                text: ConvertState.max_height_text
                onEdited: {
                    ConvertState.max_height_text = text
                    ConvertState.changed()
                }
            }
            HintText {
                // The rest of the row; a longer text goes on to a second line.
                width: Math.max(0, parent.width - x)
                height: 32
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
                text: qsTr("pixels; leave empty to keep the size")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Row {
            width: parent.width
            height: 28
            spacing: 8
            FieldLabel {
                height: 28
                text: qsTr("Turn")
            }
            Row {
                spacing: 0
                Repeater {
                    model: [0, 90, 180, 270]
                    delegate: SegmentButton {
                        required property var modelData
                        objectName: "convertTurn" + modelData
                        text: modelData === 0 ? qsTr("As it is") : modelData + "\u00B0"
                        checked: Math.abs(ConvertState.rotate - modelData) < 0.000001
                        onClicked: {
                            ConvertState.rotate = modelData
                            ConvertState.changed()
                        }
                    }
                }
            }
        }
        Row {
            width: parent.width
            height: 32
            spacing: 8
            FieldLabel { text: qsTr("Put them in") }
            FormField {
                id: folderField
                objectName: "convertFolder"
                width: 354
                height: 32
                label: qsTr("Put them in")
                value: ConvertState.folder_title
                onClicked: {
                    const at = root.menu_point(folderField)
                    ConvertState.folder_menu(at.x, at.y)
                }
            }
        }
        Text {
            objectName: "convertMessage"
            width: parent.width
            text: ConvertState.message !== "" ? ConvertState.message : ConvertState.summary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: ConvertState.message !== "" ? Theme.error : Theme.text_secondary
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    footer_end: [
        Button {
            objectName: "convertCancel"
            text: qsTr("Cancel")
            onClicked: ConvertState.accept(false)
        },
        Button {
            objectName: "convertOk"
            text: qsTr("Convert")
            style: ButtonStyle.Accent
            enabled: ConvertState.message === ""
            onClicked: ConvertState.accept(true)
        }
    ]
}
