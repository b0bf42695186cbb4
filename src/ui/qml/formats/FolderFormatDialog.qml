import QtQuick
import Orvanel.Ui

// The folder-format dialog of a display: the View, Columns, Sorting,
// Filters and Grouping pages, whose every change the application applies at
// once to the list behind the backdrop, the subfolder box and the footer that
// decides how the dialog ends. Everything shown lives in MainWindow's
// format_… properties; the application closes the dialog.
DialogFrame {
    id: root
    objectName: "folderFormatDialog"
    title: MainWindow.format_title
    onDeclined: MainWindow.close_format_dialog(false)

    // The footer's buttons at their own widths, 8 px apart, between 24-px
    // paddings, with at least 8 px between Reset and the others.
    readonly property real footer_width: 24 + resetButton.implicitWidth + 8 + 8 + endButtons.implicitWidth + 24
    readonly property real page_height: MainWindow.format_page === 1 ? 340 : 236
    readonly property real content_width: panel_width - 48
    panel_width: Math.max(0, Math.min(width - 32, Math.max(560, footer_width)))

    // The point under an item's bottom-left corner, where its menu opens.
    function below(item) {
        return item.mapToItem(null, 0, item.height)
    }

    Column {
        x: 24
        y: 24
        width: root.content_width
        spacing: 12
        bottomPadding: 16

        Text {
            objectName: "formatTitle"
            width: parent.width
            text: MainWindow.format_title
            color: Theme.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        HintText {
            objectName: "formatOrigin"
            width: parent.width
            text: MainWindow.format_origin
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            objectName: "formatTabs"
            spacing: 4
            height: 32
            Repeater {
                model: [qsTr("View"), qsTr("Columns"), qsTr("Sorting"), qsTr("Filters"), qsTr("Grouping")]
                Button {
                    objectName: "formatTab" + index
                    text: modelData
                    height: 32
                    style: ButtonStyle.Subtle
                    checkable: true
                    checked: MainWindow.format_page === index
                    onClicked: MainWindow.format_page = index
                }
            }
        }
        Item {
            objectName: "formatPageArea"
            width: parent.width
            height: root.page_height

            Loader {
                objectName: "formatPage"
                width: parent.width
                height: parent.height
                sourceComponent: [viewPage, columnsPage, sortingPage, filtersPage, groupingPage][MainWindow.format_page] || null
            }
        }
        CheckBox {
            objectName: "formatSubfolders"
            width: parent.width
            height: Math.max(24, implicitHeight)
            text: qsTr("When saving for this folder, use it for its subfolders too")
            state: MainWindow.format_subfolders ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => {
                MainWindow.format_subfolders = s === CheckState.Checked
                state = Qt.binding(() => MainWindow.format_subfolders ? CheckState.Checked : CheckState.Unchecked)
            }
        }
    }

    Component {
        id: viewPage
        FormatViewTab { dialog: root }
    }
    Component {
        id: columnsPage
        FormatColumnsTab { dialog: root }
    }
    Component {
        id: sortingPage
        FormatSortingTab { dialog: root }
    }
    Component {
        id: filtersPage
        FormatFiltersTab { dialog: root }
    }
    Component {
        id: groupingPage
        FormatGroupingTab { dialog: root }
    }

    footer_start: [
        Button {
            id: resetButton
            objectName: "formatReset"
            text: qsTr("Reset")
            tooltip: qsTr("Forget the format saved for this folder")
            onClicked: MainWindow.reset_folder_format()
        }
    ]
    footer_end: [
        Row {
            id: endButtons
            spacing: 8
            height: 32
            Button {
                objectName: "formatSaveDefault"
                text: qsTr("Save as default")
                tooltip: qsTr("Use this format for every folder without its own")
                onClicked: MainWindow.save_folder_format_b(MainWindow.format_subfolders)
            }
            Button {
                id: saveForButton
                objectName: "formatSaveFor"
                text: qsTr("Save for…")
                tooltip: qsTr("Folders matching a pattern, every zip file, network folders, Find results")
                onClicked: {
                    const at = root.below(saveForButton)
                    MainWindow.open_save_format_menu(at.x, at.y)
                }
            }
            Button {
                objectName: "formatSaveHere"
                text: qsTr("Save for this folder")
                onClicked: MainWindow.save_folder_format(MainWindow.format_subfolders)
            }
            Button {
                objectName: "formatCancel"
                text: qsTr("Cancel")
                onClicked: MainWindow.close_format_dialog(false)
            }
            Button {
                objectName: "formatOk"
                text: qsTr("OK")
                style: ButtonStyle.Accent
                tooltip: qsTr("Keep these settings in this tab until you leave the folder")
                onClicked: MainWindow.close_format_dialog(true)
            }
        }
    ]
}
