import QtQuick
import Orvanel.Ui

// The 24-px row at the bottom of a display: whether it is the source or the
// destination, the items and selection summary, the hidden items, the filter
// badge (or why the filter text doesn't work), where the folder format comes from, the thumbnail size and crop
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
    // Why the filter text filters nothing, when it can't be used.
    property string filter_error: ""
    property string format_text: ""
    property bool thumbnails_view: false
    property real thumb_size: 128
    signal thumb_size_changed(real size)

    // Its sizes are the theme's fixed ones (12, 16 and 24 px), written out:
    // a binding each otherwise.
    implicitHeight: 24
    // Too narrow for every cell, the least needed go first (the format's
    // source, the Source or Destination word, the gauge) and the texts are
    // elided in the middle, each keeping a share of the room.
    clip: true
    // The cells' fit, worked out in one pass from the texts' widths and the
    // room: which cells show and the texts' widths.
    readonly property var fit: {
        // Each property read once: every read holds a dependency of its own.
        const items = items_text
        const gap = 16
        const room = Math.max(0, width - 2 * 12)
        // The widths by the texts' font: read, so that a change of it measures them again.
        metrics.font
        const items_natural = Math.ceil(metrics.advanceWidth(items))
        const free_natural = free_label.implicitWidth
        const error_natural = filter_error !== "" ? error_label.implicitWidth : 0
        const badges_width = (hidden_loader.active ? hidden_loader.width + gap : 0)
                             + (filtered_loader.active ? filtered_loader.width + gap : 0)
        const thumbs_width = thumbnails_view ? thumb_loader.width + crop_loader.width + 2 * gap : 0
        const role_width = role_label.implicitWidth + gap
        const gauge_width = 80 + gap
        const texts_natural = items_natural + free_natural + error_natural + (error_natural > 0 ? gap : 0) + gap
        const show_gauge = room >= texts_natural + badges_width + thumbs_width + gauge_width
        const show_role = room >= texts_natural + badges_width + thumbs_width + (show_gauge ? gauge_width : 0)
                          + role_width
        const flex = Math.max(0, room - badges_width - thumbs_width - (show_gauge ? gauge_width : 0)
                              - (show_role ? role_width : 0) - gap - (error_natural > 0 ? gap : 0))
        // The items text whole; where it doesn't fit, its count (the part before " · ") shows alone.
        const whole = items_natural <= flex
        const items_shown = whole ? items : items.split(" \u00b7 ")[0]
        const shown_natural = whole ? items_natural : Math.ceil(metrics.advanceWidth(items_shown))
        // The items text comes first; the free space shows only where it fits whole.
        const items_width = Math.min(shown_natural, flex)
        const show_free = flex - items_width - error_natural >= free_natural
        const free_width = show_free ? free_natural : 0
        return {
            show_gauge: show_gauge, show_role: show_role, items_shown: items_shown, items_width: items_width,
            show_free: show_free, free_width: free_width,
            error_width: Math.max(0, Math.min(error_natural, flex - items_width - free_width))
        }
    }
    FontMetrics {
        id: metrics
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_12
    }
    Accessible.role: Accessible.StaticText
    Accessible.name: items_text + ". " + (filter_error !== "" ? filter_error + ". " : "") + free_text

    // Its top corners stand above the strip, cut off by the strip's clip:
    // only the bottom ones show rounded.
    Rectangle {
        objectName: "background"
        y: -root.bottom_radius
        width: root.width
        height: root.height + root.bottom_radius
        radius: root.bottom_radius
        color: Theme.surface_raised
    }
    Rectangle {
        objectName: "top_line"
        width: root.width
        height: 1
        color: Theme.border
    }

    // Cells left of the stretching gap.
    Row {
        id: left_cells
        objectName: "left_cells"
        x: 12
        height: root.height
        spacing: 16
        Text {
            id: role_label
            objectName: "role_label"
            visible: root.fit.show_role
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: root.is_destination ? qsTr("Destination") : qsTr("Source")
            font.family: Theme.text_font
            font.pixelSize: Theme.scaled_12
            font.weight: 600
            color: root.is_destination ? Theme.text_secondary : Theme.accent_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: items_label
            objectName: "items_text"
            width: root.fit.items_width
            height: 24
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideMiddle
            text: root.fit.items_shown
            textFormat: Text.PlainText
            font: metrics.font
            color: Theme.text_secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            id: hidden_loader
            active: root.hidden_count > 0
            // Shown while active (set here with the making, rather than bound).
            visible: false
            // Its type loads when it first shows, not with the strip.
            function make() {
                setSource("HiddenItemsStatus.qml", {
                    count: Qt.binding(() => root.hidden_count),
                    names: Qt.binding(() => root.hidden_names)
                })
            }
            Component.onCompleted: {
                visible = active
                if (active)
                    make()
            }
            onActiveChanged: {
                visible = active
                if (active && source.toString() === "")
                    make()
            }
        }
        Loader {
            id: filtered_loader
            active: root.filtered
            visible: active
            source: "FilteredBadge.qml"
        }
        Text {
            id: error_label
            objectName: "filter_error"
            visible: root.filter_error !== "" && root.fit.error_width > 0
            width: root.fit.error_width
            elide: Text.ElideRight
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: root.filter_error
            textFormat: Text.PlainText
            font: metrics.font
            color: Theme.error
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // Cells right of the gap, at the strip's right end.
    Row {
        id: right_cells
        objectName: "right_cells"
        x: Math.max(left_cells.x + left_cells.width + 16, root.width - 12 - width)
        height: root.height
        spacing: 16
        Loader {
            readonly property real room: Math.max(0, root.width - left_cells.x - left_cells.width
                                                     - fixed_right.width - 3 * 16 - 12)
            active: root.format_text !== ""
            // Whole or not at all, as the free space.
            visible: active && item !== null && item.implicitWidth <= room
            // Its type loads when it first shows, not with the strip.
            function make() {
                setSource("FormatSourceStatus.qml", { text: Qt.binding(() => root.format_text) })
            }
            Component.onCompleted: if (active) make()
            onActiveChanged: if (active && source.toString() === "") make()
        }
        Row {
            id: fixed_right
            height: root.height
            spacing: 16
            Loader {
                id: thumb_loader
                active: root.thumbnails_view
                // Shown while active (set here with the making, rather than bound).
                visible: false
                // Its type loads when the Thumbnails view first shows, not with the strip.
                function make() {
                    setSource("ThumbSizeControl.qml", { value: Qt.binding(() => root.thumb_size) })
                }
                Component.onCompleted: {
                    visible = active
                    if (active)
                        make()
                }
                onActiveChanged: {
                    visible = active
                    if (active && source.toString() === "")
                        make()
                }
                onLoaded: item.changed.connect(v => root.thumb_size_changed(v))
            }
            Loader {
                id: crop_loader
                active: root.thumbnails_view
                visible: active
                source: "CropToggle.qml"
            }
            Text {
                id: free_label
                objectName: "free_text"
                visible: root.fit.show_free
                width: root.fit.free_width
                height: 24
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideMiddle
                text: root.free_text
                textFormat: Text.PlainText
                font: metrics.font
                color: Theme.text_secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                objectName: "gauge"
                visible: root.fit.show_gauge
                y: 10
                width: 80
                height: 4
                radius: 2
                color: Theme.border
                clip: true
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
