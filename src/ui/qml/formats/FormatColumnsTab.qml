import QtQuick
import Orvanel.Ui

// The Columns page of the folder-format dialog: on the left a search box
// over every column the program offers, grouped under headings, each with a
// check box, and a message line under them; on the right the shown columns
// from the left, each with buttons to move it left or right or to hide it.
// The page keeps nothing: every change goes to the application, which
// applies it to the list behind and refills both lists.
Item {
    id: root
    property Item dialog: null
    readonly property real content_width: dialog ? dialog.content_width : 0
    // The two columns share the width left after the 16-px gap 3 : 2.
    readonly property real gap: 16
    readonly property real left_width: Math.max(0, (content_width - gap) * 3 / 5)
    readonly property real right_width: Math.max(0, (content_width - gap) * 2 / 5)
    width: content_width
    height: 340

    Item {
        id: leftColumn
        objectName: "formatColumnsLeft"
        width: Math.max(root.left_width, 120)
        height: root.height

        TextField {
            id: findBox
            objectName: "formatColumnFind"
            width: Math.max(root.left_width, 120)
            height: Math.max(32, implicitHeight)
            error_line: false
            show_icon: true
            icon: 14
            placeholder: qsTr("Find a column")
            accessible_label: qsTr("Find a column")
            text: MainWindow.format_column_search
            onEdited: t => MainWindow.format_text_edited(t)
            onEscape_pressed: MainWindow.close_format_dialog(false)
        }
        ScrollArea {
            id: everyArea
            objectName: "formatEveryColumn"
            y: findBox.height + 4
            width: Math.max(root.left_width, 50)
            height: Math.max(50, root.height - y - (message.visible ? message.height + 4 : 0))
            flickable: everyList
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Every column")

            ListView {
                id: everyList
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: MainWindow.format_extra_columns
                // A search that widens the list again takes its rows from
                // the ones it let go of, instead of making them anew.
                reuseItems: true
                // The row's roles as required properties: no model object per
                // row. A row kept for reuse is culled, not hidden, by the
                // list: hidden here, so that assistive technology never
                // meets it.
                delegate: Item {
                    id: entry
                    required property int index
                    required property string label
                    required property bool heading
                    required property bool shown
                    required property bool fixed
                    property bool pooled: false
                    width: everyList.width
                    height: heading ? 26 : 28
                    visible: !pooled
                    ListView.onPooled: pooled = true
                    ListView.onReused: pooled = false
                    ColumnGroupHeading {
                        visible: entry.heading
                        text: entry.label
                    }
                    ColumnCheckRow {
                        visible: !entry.heading
                        width: entry.width
                        row_index: entry.index
                        label: entry.label
                        shown: entry.shown
                        fixed: entry.fixed
                    }
                }
            }
        }
        ColumnsMessage {
            id: message
            objectName: "formatColumnsMessage"
            visible: MainWindow.view_message !== ""
            y: root.height - height
            width: root.left_width
            text: MainWindow.view_message
        }
    }

    Item {
        objectName: "formatColumnsRight"
        x: leftColumn.width + root.gap
        width: Math.max(root.right_width, 50)
        height: root.height

        Text {
            id: shownHeading
            width: parent.width
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Shown, from the left")
            color: Theme.text_secondary
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.pixelSize: Theme.scaled_12
            font.family: Theme.text_font
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ScrollArea {
            id: shownArea
            objectName: "formatShownColumns"
            y: shownHeading.height + 4
            width: Math.max(root.right_width, 50)
            height: Math.max(50, root.height - y)
            flickable: shownList
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Shown columns")

            ListView {
                id: shownList
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: MainWindow.format_columns
                delegate: ShownColumnRow {
                    required property int index
                    required property var model
                    // Clear of the scroll bar, which would lie over the Hide button.
                    width: shownList.width - (shownArea.vertical_shown ? 12 : 0)
                    row_index: index
                    label: model.label
                    can_move_left: model.can_move_left
                    can_move_right: model.can_move_right
                    fixed: model.fixed
                }
            }
        }
    }
}
