import QtQuick
import Orvanel.Ui

// One type size of the Look page, in percent.
SegmentButton {
    property int percent: 100
    text: percent + "%"
    checked: CustomizeState.look_scale === percent
    onClicked: CustomizeState.look_scale_chosen(percent)
}
