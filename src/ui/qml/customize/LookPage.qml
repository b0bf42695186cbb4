import QtQuick
import Orvanel.Ui

// The Look page: the themes (300 px, or as wide as what Apply takes, the
// theme buttons and the themes' names need at the type size in use, up to
// 440 px) and beside them the look in force, each control taking effect at
// once; its labels share one column as wide as the widest of them.
Item {
    id: root
    objectName: "lookPage"
    readonly property real left_width: Math.max(300, takes.implicitWidth, buttons.implicitWidth,
                                                Math.min(440, theme_rows_width))
    // The widest theme row: the frame, the icon, the name, the detail and the bar beside them.
    property real theme_rows_width: 0
    function measure_theme_rows() {
        let widest = 0
        for (let i = 0; i < themeMeasures.count; ++i) {
            const row = themeMeasures.itemAt(i)
            if (row)
                widest = Math.max(widest, row.need)
        }
        theme_rows_width = Math.ceil(widest)
    }
    Repeater {
        id: themeMeasures
        model: CustomizeState.themes
        delegate: Item {
            readonly property real need: 2 + 32 + nameMeasure.advanceWidth + 8
                                         + (model.detail !== "" ? detailMeasure.advanceWidth + 8 : 0) + 12
            visible: false
            onNeedChanged: root.measure_theme_rows()
            TextMetrics {
                id: nameMeasure
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_14
                text: model.label
            }
            TextMetrics {
                id: detailMeasure
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_12
                text: model.detail
            }
        }
        onItemAdded: root.measure_theme_rows()
        onItemRemoved: root.measure_theme_rows()
    }
    readonly property real label_width: Math.max(110, Math.ceil(Math.max(modeLabel.implicitWidth,
        accentLabel.implicitWidth, backgroundLabel.implicitWidth, fontLabel.implicitWidth, sizeLabel.implicitWidth,
        rowsLabel.implicitWidth)))
    readonly property real min_width: left_width + 12 + label_width + 8 + 9 * 30 + colour_width
    // The least height at which nothing overlaps (each list at its least); the band scrolls below it.
    readonly property real min_height: Math.max(themesHeading.height + 8 + 50 + 8 + takes.height + 8 + buttons.height,
                                                right.height)
    // The colour boxes are as wide as their hint needs.
    TextMetrics {
        id: colourHint
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        text: qsTr("The theme's")
    }
    TextMetrics {
        id: accentHint
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        text: qsTr("#9a4f00")
    }
    readonly property real colour_width: Math.max(110, Math.ceil(Math.max(colourHint.advanceWidth,
                                                                          accentHint.advanceWidth)) + 18)
    readonly property color label_colour: Theme.dark ? "#ffffff" : "#1a1a1a"

    component RowLabel: Text {
        width: root.label_width
        height: parent ? parent.height : 32
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: root.label_colour
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The themes.
    Item {
        id: left
        width: root.left_width
        height: root.height
        // Long translations of the check boxes stop at the column's edge.
        clip: true
        SectionHeading {
            id: themesHeading
            width: left.width
            text: qsTr("Themes")
        }
        FramedList {
            objectName: "themeList"
            y: themesHeading.height + 8
            width: left.width
            height: Math.max(50, takes.y - 8 - y)
            model: CustomizeState.themes
            delegate: ThemeListRow {
                width: ListView.view.width
                row_index: index
                label: model.label
                detail: model.detail
                kind: model.kind
                icon: model.icon
            }
        }
        Row {
            id: takes
            y: buttons.y - 8 - height
            spacing: 12
            CheckBox {
                objectName: "lookTakeColours"
                text: qsTr("Colours")
                state: CustomizeState.look_take_colours ? CheckState.Checked : CheckState.Unchecked
                onToggled: value => CustomizeState.look_take_colours = value !== CheckState.Unchecked
            }
            CheckBox {
                objectName: "lookTakeType"
                text: qsTr("Type")
                state: CustomizeState.look_take_type ? CheckState.Checked : CheckState.Unchecked
                onToggled: value => CustomizeState.look_take_type = value !== CheckState.Unchecked
            }
            CheckBox {
                objectName: "lookTakeMode"
                text: qsTr("Light or dark")
                state: CustomizeState.look_take_mode ? CheckState.Checked : CheckState.Unchecked
                onToggled: value => CustomizeState.look_take_mode = value !== CheckState.Unchecked
            }
        }
        Column {
            id: buttons
            y: root.height - height
            spacing: 4
            Row {
                spacing: 4
                Button {
                    objectName: "themeApply"
                    text: qsTr("Apply")
                    style: ButtonStyle.Accent
                    compact: true
                    enabled: CustomizeState.theme_selected >= 0
                    onClicked: CustomizeState.look_apply()
                }
                Button {
                    objectName: "themeSave"
                    text: qsTr("Save as a theme…")
                    compact: true
                    onClicked: CustomizeState.themes_changed(0)
                }
                Button {
                    objectName: "themeDelete"
                    text: qsTr("Delete")
                    compact: true
                    enabled: CustomizeState.theme_selected >= 0
                    onClicked: CustomizeState.themes_changed(1)
                }
            }
            Row {
                spacing: 4
                Button {
                    objectName: "themeExport"
                    text: qsTr("Export…")
                    compact: true
                    enabled: CustomizeState.theme_selected >= 0
                    onClicked: CustomizeState.theme_export()
                }
                Button {
                    objectName: "themeImport"
                    text: qsTr("Import…")
                    compact: true
                    onClicked: CustomizeState.theme_import()
                }
            }
        }
    }

    // The look in force.
    Column {
        id: right
        x: left.width + 12
        width: Math.max(0, root.width - x)
        // Tighter than the other pages, so the seven rows fit the band's fixed height.
        spacing: 4
        SectionHeading {
            width: parent.width
            text: qsTr("The look now (it changes as you choose)")
        }
        Row {
            height: 28
            spacing: 4
            RowLabel {
                id: modeLabel
                text: qsTr("Light or dark")
            }
            Repeater {
                model: [qsTr("Follow the desktop"), qsTr("Light"), qsTr("Dark")]
                delegate: SegmentButton {
                    objectName: "lookMode" + index
                    text: modelData
                    checked: CustomizeState.look_theme_mode === index
                    onClicked: CustomizeState.theme_mode_set(index)
                }
            }
        }
        Row {
            height: 32
            spacing: 8
            RowLabel {
                id: accentLabel
                text: qsTr("Accent")
            }
            Repeater {
                model: CustomizeState.accent_choices
                delegate: AccentSwatch {
                    y: 5
                    hex: model.hex
                    name: model.name
                    colour: model.colour
                }
            }
            TextField {
                objectName: "lookAccent"
                width: root.colour_width
                placeholder: qsTr("#9a4f00")
                accessible_label: qsTr("Accent colour")
                text: CustomizeState.look_accent_text
                error_line: false
                onEdited: value => CustomizeState.look_accent_text = value
                onAccepted: CustomizeState.look_colours_edited()
            }
        }
        Row {
            height: 32
            spacing: 8
            RowLabel {
                id: backgroundLabel
                text: qsTr("Background")
            }
            TextField {
                objectName: "lookBackground"
                width: root.colour_width
                placeholder: qsTr("The theme's")
                accessible_label: qsTr("Background colour")
                text: CustomizeState.look_background_text
                error_line: false
                onEdited: value => CustomizeState.look_background_text = value
                onAccepted: CustomizeState.look_colours_edited()
            }
            RowLabel {
                width: implicitWidth
                text: qsTr("Panes")
            }
            TextField {
                objectName: "lookSurface"
                width: root.colour_width
                placeholder: qsTr("The theme's")
                accessible_label: qsTr("Pane colour")
                text: CustomizeState.look_surface_text
                error_line: false
                onEdited: value => CustomizeState.look_surface_text = value
                onAccepted: CustomizeState.look_colours_edited()
            }
        }
        Row {
            height: 32
            spacing: 8
            RowLabel {
                id: fontLabel
                text: qsTr("Font")
            }
            FormField {
                objectName: "lookFont"
                width: Math.max(240, implicitWidth)
                height: 32
                label: qsTr("Font")
                value: CustomizeState.look_font !== "" ? CustomizeState.look_font
                                                       : qsTr("The desktop's font (the standard)")
                onClicked: {
                    const at = mapToItem(null, 0, 32)
                    CustomizeState.menu_look_font(at.x, at.y)
                }
            }
        }
        Row {
            height: 28
            spacing: 4
            RowLabel {
                id: sizeLabel
                text: qsTr("Type size")
            }
            Repeater {
                model: [90, 100, 110, 120]
                delegate: TypeSizeChoice {
                    objectName: "lookSize" + modelData
                    percent: modelData
                }
            }
        }
        Row {
            height: 28
            spacing: 4
            RowLabel {
                id: rowsLabel
                text: qsTr("Rows")
            }
            Repeater {
                model: [qsTr("Compact"), qsTr("Standard"), qsTr("Roomy")]
                delegate: SegmentButton {
                    objectName: "lookDensity" + index
                    text: modelData
                    checked: CustomizeState.look_density === index
                    onClicked: CustomizeState.look_density_chosen(index)
                }
            }
        }
        Item {
            width: parent.width
            height: 24
            HintText {
                objectName: "lookStatus"
                width: Math.max(0, resetButton.x - 8)
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: CustomizeState.look_status
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                id: resetButton
                objectName: "lookReset"
                x: parent.width - width
                text: qsTr("Put back the standard look")
                compact: true
                onClicked: CustomizeState.look_reset()
            }
        }
    }
}
