import QtQuick
import Orvanel.Ui

// The View page of the folder-format dialog: the view mode, chosen from the
// window's menu under the field, and the thumbnail size.
Column {
    id: root
    property Item dialog: null
    readonly property real content_width: dialog ? dialog.content_width : 0
    width: content_width
    spacing: 8

    HintText {
        width: root.content_width
        text: qsTr("View")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    FormField {
        id: viewField
        objectName: "formatViewField"
        width: Math.max(120, root.content_width)
        height: 32
        label: qsTr("View")
        value: MainWindow.format_view_name
        onClicked: {
            const at = viewField.mapToItem(null, 0, viewField.height)
            MainWindow.format_dialog_open_view_menu(at.x, at.y)
        }
    }
    HintText {
        objectName: "formatThumbLabel"
        width: root.content_width
        text: qsTr("Thumbnail size: %1 px").arg(Math.round(MainWindow.format_thumb_size))
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    ValueSlider {
        objectName: "formatThumbSlider"
        width: Math.max(120, root.content_width)
        height: 32
        label: qsTr("Thumbnail size")
        minimum: 64
        maximum: 512
        step: 16
        value: MainWindow.format_thumb_size
        // What assistive technology reads as the slider's range.
        readonly property real minimumValue: minimum
        readonly property real maximumValue: maximum
        readonly property real stepSize: step
        onChanged: v => {
            MainWindow.format_dialog_set_thumb_size(v)
            value = Qt.binding(() => MainWindow.format_thumb_size)
        }
    }
}
