import QtQuick
import Orvanel.Ui

// The 24-px row at the bottom of a display: whether it is the source or the
// destination, the items and selection summary, the hidden items, the filter
// badge, where the folder format comes from, the thumbnail size and crop
// controls in the Thumbnails view, and the drive's free space in words and
// as a small gauge. The texts come from the application.
Item {
    id: root
    // Rounds the strip's bottom corners inside a rounded frame.
    property real bottom_radius: 0
    property bool is_destination: false
    property string items_text: ""
    property string free_text: ""
    property real used_fraction: 0
    property int hidden_count: 0
    property string hidden_names: ""
    property bool filtered: false
    property string format_text: ""
    property bool thumbnails_view: false
    property real thumb_size: 128
    signal thumb_size_changed(real size)

    implicitHeight: Theme.size_24
    // Too narrow for every cell: the gap is gone and what follows it runs off
    // the strip's end instead of over the texts on the left.
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: items_text + ". " + free_text

    Rectangle {
        objectName: "background"
        width: root.width
        height: root.height
        radius: root.bottom_radius
        color: Theme.surface_raised
        Accessible.ignored: true
        Rectangle {
            width: root.width
            height: Math.min(root.height, root.bottom_radius)
            color: Theme.surface_raised
        }
    }
    Rectangle {
        objectName: "top_line"
        width: root.width
        height: 1
        color: Theme.border
        Accessible.ignored: true
    }

    // Cells left of the stretching gap.
    Row {
        id: left_cells
        objectName: "left_cells"
        x: Theme.size_12
        height: root.height
        spacing: Theme.size_16
        Text {
            objectName: "role_label"
            height: Theme.size_24
            verticalAlignment: Text.AlignVCenter
            text: root.is_destination ? qsTr("Destination") : qsTr("Source")
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_12
            font.weight: Theme.weight_600
            color: root.is_destination ? Theme.text_secondary : Theme.accent_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "items_text"
            height: Theme.size_24
            verticalAlignment: Text.AlignVCenter
            text: root.items_text
            textFormat: Text.PlainText
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_12
            color: Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            active: root.hidden_count > 0
            visible: active
            sourceComponent: HiddenItemsStatus {
                count: root.hidden_count
                names: root.hidden_names
            }
        }
        Loader {
            active: root.filtered
            visible: active
            sourceComponent: FilteredBadge {}
        }
    }

    // Cells right of the gap, at the strip's right end.
    Row {
        id: right_cells
        objectName: "right_cells"
        x: Math.max(left_cells.x + left_cells.width + Theme.size_16, root.width - Theme.size_12 - width)
        height: root.height
        spacing: Theme.size_16
        Loader {
            active: root.format_text !== ""
            visible: active
            sourceComponent: FormatSourceStatus {
                text: root.format_text
                width: Math.min(implicitWidth, Math.max(0, root.width - left_cells.x - left_cells.width
                                                           - fixed_right.width - 3 * Theme.size_16 - Theme.size_12))
            }
        }
        Row {
            id: fixed_right
            height: root.height
            spacing: Theme.size_16
            Loader {
                active: root.thumbnails_view
                visible: active
                sourceComponent: ThumbSizeControl {
                    value: root.thumb_size
                    onChanged: v => root.thumb_size_changed(v)
                }
            }
            Loader {
                active: root.thumbnails_view
                visible: active
                sourceComponent: CropToggle {}
            }
            Text {
                objectName: "free_text"
                height: Theme.size_24
                verticalAlignment: Text.AlignVCenter
                text: root.free_text
                textFormat: Text.PlainText
                font.family: Theme.text_font
                font.pixelSize: Theme.scaled_12
                color: Theme.text_secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                objectName: "gauge"
                y: 10
                width: 80
                height: 4
                radius: 2
                color: Theme.border
                clip: true
                Accessible.ignored: true
                Rectangle {
                    objectName: "gauge_fill"
                    width: Math.max(0, Math.min(1, root.used_fraction)) * 80
                    height: 4
                    radius: 2
                    color: root.used_fraction > 0.9 ? Theme.error : Theme.accent
                }
            }
        }
    }
}
