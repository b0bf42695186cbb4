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

    // The name is drawn here rather than by the button, so that a button the
    // bar shrinks ends its name in "…" instead of cutting a letter.
    accessible_label: name
    style: ButtonStyle.Subtle
    compact: true
    clip: true
    implicitWidth: Math.max(64, 12 + (is_branch ? 16 + 8 : 0) + Math.ceil(nameText.implicitWidth) + 12)

    Icon {
        visible: root.is_branch
        x: 12
        y: (root.height - 16) / 2
        width: 16
        height: 16
        kind: 6
        color: root.foreground
    }
    Text {
        id: nameText
        x: 12 + (root.is_branch ? 16 + 8 : 0)
        width: Math.max(0, root.width - x - 12)
        height: root.height
        text: root.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
        font.pixelSize: Theme.scaled_12
        font.family: Theme.text_font
        color: root.foreground
        Accessible.ignored: true
    }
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
