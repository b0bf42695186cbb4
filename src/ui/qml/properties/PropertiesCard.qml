import QtQuick
import Orvanel.Ui

// The properties card of the chosen items: a title, then one line per fact
// (a name on the left, its value on the right, selectable one by one through
// the accessible names), "Reading…" while the facts or a folder's size are
// still coming, and Copy with Close at the foot. Escape closes it.
DialogFrame {
    id: root
    objectName: "propertiesCard"
    title: MainWindow.properties_title
    panel_width: 520
    first_focus: closeButton
    onDeclined: MainWindow.properties_close()

    Column {
        x: 24
        y: 24
        width: 472
        spacing: 6
        bottomPadding: 16

        Text {
            objectName: "propertiesTitle"
            width: parent.width
            text: MainWindow.properties_title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.dark ? "#ffffff" : "#1a1a1a"
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Repeater {
            model: MainWindow.properties_rows
            delegate: Row {
                id: line
                required property var model
                width: 472
                spacing: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: line.model.name + ": " + line.model.value
                Text {
                    width: 140
                    text: line.model.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.text_secondary
                    font.pixelSize: Theme.scaled_14
                    font.family: Theme.text_font
                    font.weight: line.model.heading ? 600 : 400
                }
                Text {
                    width: 320
                    text: line.model.value
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    color: Theme.text
                    font.pixelSize: Theme.scaled_14
                    font.family: Theme.text_font
                }
            }
        }
        HintText {
            objectName: "propertiesReading"
            visible: MainWindow.properties_reading
            text: qsTr("Reading…")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    footer_end: [
        Button {
            objectName: "propertiesCopy"
            height: 32
            text: qsTr("Copy")
            onClicked: MainWindow.properties_copy()
        },
        Button {
            id: closeButton
            objectName: "propertiesClose"
            height: 32
            style: ButtonStyle.Accent
            text: qsTr("Close")
            onClicked: MainWindow.properties_close()
        }
    ]
}
