import QtQuick
import Orvanel.Ui

// The window's one tooltip: the text a control wrote into TooltipState, just
// below that control, wrapped at 320 px, kept inside the window and flipped
// above the control near the bottom edge. It takes no input.
PopupFrame {
    id: root
    objectName: "tooltip"
    readonly property point place: Placement.tooltip_position(TooltipState.x, TooltipState.y, width, height,
                                                              parent ? parent.width : 0, parent ? parent.height : 0)
    text: TooltipState.text
    text_width: Math.min(measure.implicitWidth, 320)
    x: place.x
    y: place.y
    width: text_width + 16
    height: wrapped.implicitHeight + 8

    Text {
        id: measure
        visible: false
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_12
    }
    Text {
        id: wrapped
        visible: false
        width: root.text_width
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_12
    }
}
