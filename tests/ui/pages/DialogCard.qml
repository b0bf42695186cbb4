import QtQuick
import Orvanel.Ui

// The main window with a test card in a dialog host above it, for the shared
// dialog frame: its backdrop, Escape, a fresh card at every opening, a tall
// card in a small window. The card answers through the confirmation callback.
Item {
    id: page
    objectName: "page"
    implicitWidth: 1016
    implicitHeight: 840
    property bool tall: false

    Loader {
        anchors.fill: parent
        source: "qrc:/Orvanel/Ui/MainWindow.qml"
    }
    DialogHost {
        objectName: "cardHost"
        open: false
        sourceComponent: DialogFrame {
            id: card
            objectName: "testCard"
            title: "Test card"
            first_focus: field
            onDeclined: MainWindow.answer_delete_confirmation(false)

            Column {
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 12
                bottomPadding: 24

                TextField {
                    id: field
                    objectName: "cardField"
                    width: parent.width
                    accessible_label: "Name"
                    onEscape_pressed: card.declined()
                }
                Repeater {
                    model: page.tall ? 40 : 2
                    delegate: Text {
                        text: "Line " + (index + 1)
                        font.pixelSize: Theme.scaled_14
                        font.family: Theme.text_font
                        color: Theme.text
                    }
                }
            }
            footer_end: [
                Button {
                    objectName: "cardCancel"
                    text: "Cancel"
                    onClicked: MainWindow.answer_delete_confirmation(false)
                },
                Button {
                    objectName: "cardOk"
                    text: "OK"
                    style: ButtonStyle.Accent
                    onClicked: MainWindow.answer_delete_confirmation(true)
                }
            ]
        }
    }
}
