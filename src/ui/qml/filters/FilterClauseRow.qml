import QtQuick
import Orvanel.Ui

// One line of the filter editor, read as a sentence: Not, what to test, how,
// the value (or an empty stretch for a test without one), the case, accents
// and whole-words options where they apply, and Remove; under it, when the
// line can't be used, why. Every action is a callback with the line's index.
Item {
    id: root
    property var line
    property int index: 0

    readonly property real gap: 8
    // The two choosers are 170 px while the value box keeps 120 px beside
    // them; on a narrow line they give way first (down to 96 px), then the
    // box, which never runs under the options or Remove.
    readonly property real others_width: notBox.width + root.gap + 2 * root.gap
        + (has_options ? optionsLoader.width + root.gap : 0) + removeButton.width + root.gap
    readonly property real chooser_width: Math.max(96, Math.min(170,
        (root.width - others_width - (needs_value ? 120 : 0)) / 2))
    readonly property bool needs_value: line ? line.needs_value : true
    readonly property bool has_options: line ? line.has_options : false
    readonly property string error: line ? line.error : ""
    implicitHeight: controls.height + (error !== "" ? 2 + errorText.height : 0)

    function below(item) {
        const at = item.mapToItem(null, 0, 0)
        return Qt.point(at.x, at.y + Math.max(controls.height, 32))
    }

    Item {
        id: controls
        width: root.width
        height: 32

        CheckBox {
            id: notBox
            objectName: "clauseNot"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Not")
            state: root.line && root.line.negated ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => FilterState.clause_not_toggled(root.index, s === CheckState.Checked)
        }
        FormField {
            id: fieldChooser
            objectName: "clauseField"
            x: notBox.width + root.gap
            width: root.chooser_width
            height: 32
            label: qsTr("What to test")
            value: root.line ? root.line.field_label : ""
            onClicked: {
                const p = root.below(fieldChooser)
                FilterState.clause_field_menu(root.index, p.x, p.y)
            }
        }
        FormField {
            id: opChooser
            objectName: "clauseOp"
            x: fieldChooser.x + fieldChooser.width + root.gap
            width: root.chooser_width
            height: 32
            label: qsTr("How")
            value: root.line ? root.line.op_label : ""
            onClicked: {
                const p = root.below(opChooser)
                FilterState.clause_op_menu(root.index, p.x, p.y)
            }
        }
        // The value box, or the empty stretch in its place.
        readonly property real stretch_x: opChooser.x + opChooser.width + root.gap
        readonly property real end_x: (root.has_options ? optionsLoader.x - root.gap : removeButton.x - root.gap)
        Loader {
            id: valueLoader
            active: root.needs_value
            visible: active
            x: controls.stretch_x
            width: Math.max(0, controls.end_x - controls.stretch_x)
            height: 32
            sourceComponent: TextField {
                objectName: "clauseValue"
                width: valueLoader.width
                height: 32
                error_line: false
                accessible_label: root.line ? root.line.field_label + " " + root.line.op_label : ""
                placeholder: root.line ? root.line.example : ""
                text: root.line ? root.line.value : ""
                onEdited: t => FilterState.clause_value_edited(root.index, t)
                onAccepted: FilterState.select_matches()
                onEscape_pressed: FilterState.close(false)
            }
        }
        Loader {
            id: optionsLoader
            active: root.has_options
            visible: active
            x: removeButton.x - root.gap - width
            height: Math.max(24, controls.height)
            sourceComponent: Button {
                objectName: "clauseOptions"
                text: root.line ? root.line.options_label : ""
                tooltip: qsTr("Case, accents and whole words")
                style: ButtonStyle.Subtle
                compact: true
                drop_down: true
                height: optionsLoader.height
                onClicked: {
                    const at = mapToItem(null, 0, 0)
                    FilterState.clause_options_menu(root.index, at.x, at.y + height)
                }
            }
        }
        Button {
            id: removeButton
            objectName: "clauseRemove"
            x: controls.width - width
            anchors.verticalCenter: parent.verticalCenter
            show_icon: true
            icon: 11
            tooltip: qsTr("Remove this line")
            style: ButtonStyle.Subtle
            compact: true
            onClicked: FilterState.clause_removed(root.index)
        }
    }
    Text {
        id: errorText
        objectName: "clauseError"
        visible: root.error !== ""
        x: 72
        y: controls.height + 2
        width: root.width - 72
        text: root.error
        textFormat: Text.PlainText
        color: Theme.error
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !visible
    }
}
