import QtQuick
import Orvanel.Ui

// One favourite on the bar: a click opens it (a branch shows its menu under
// the button), a right click asks for its menu at the pointer. A favourite
// that is not a branch answers the drop probe (kind 6, its index) and
// shows checked while the probe points at it.
Button {
    id: root
    property string name: ""
    property bool is_branch: false
    // The favourite's row in the bar's model.
    property int bar_index: -1
    readonly property int probe_kind: is_branch ? 0 : 6
    readonly property int probe_display: -1
    readonly property int probe_index: bar_index

    text: name
    show_icon: is_branch
    icon: 6
    style: ButtonStyle.Subtle
    compact: true
    clip: true
    checked: !is_branch && HitProbe.active && HitProbe.hit_b === 6 && HitProbe.hit_a === bar_index

    onClicked: {
        const at = mapToItem(null, 0, height)
        MainWindow.favorite_clicked(bar_index, at.x, at.y)
    }
    onContext_requested: (x, y) => MainWindow.favorite_menu(bar_index, x, y)
    onPointer_moved: {
        if (!HitProbe.active || is_branch)
            return
        HitProbe.hit_b = 6
        HitProbe.hit_c = -1
        HitProbe.hit_a = bar_index
    }
}
