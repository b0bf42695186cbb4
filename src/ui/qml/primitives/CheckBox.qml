import QtQuick
import Orvanel.Ui

// The three-state check box: a click, Space (not Return) or the accessibility
// action cycles Unchecked -> Checked -> (Mixed when tristate) -> Unchecked,
// stores the new state and then raises toggled(state).
ControlBase {
    id: root
    property string text: ""
    property int state: CheckState.Unchecked
    property bool tristate: false
    readonly property bool focus_visible: visualFocus
    readonly property bool marked: state !== CheckState.Unchecked
    // What assistive technology hears besides the label.
    readonly property string accessible_description: state === CheckState.Mixed ? qsTr("mixed") : ""

    signal toggled(int state)

    function toggle() {
        if (!enabled)
            return
        let next = CheckState.Unchecked
        if (state === CheckState.Unchecked)
            next = CheckState.Checked
        else if (state === CheckState.Checked && tristate)
            next = CheckState.Mixed
        state = next
        toggled(next)
    }

    function fill() {
        if (!enabled)
            return marked ? Theme.text_disabled : "transparent"
        if (marked)
            return area.pressed ? Theme.accent_pressed : area.containsMouse ? Theme.accent_hover : Theme.accent
        return area.containsMouse ? Theme.surface_hover : Theme.surface
    }

    implicitWidth: 20 + (labelLoader.item ? 8 + labelLoader.item.implicitWidth : 0)
    implicitHeight: Math.max(20, labelLoader.item ? labelLoader.item.implicitHeight : 0)
    activeFocusOnTab: true
    hoverEnabled: true

    // The accessible element is this item over the whole control; it reports
    // the control's enabled flag and keyboard focus.
    Accessible.ignored: true
    AccessibleItem {
        anchors.fill: parent
        control: root
        Accessible.role: Accessible.CheckBox
        Accessible.name: root.text
        Accessible.checkable: true
        Accessible.checked: root.state === CheckState.Checked
        Accessible.checkStateMixed: root.state === CheckState.Mixed
        Accessible.description: root.accessible_description
        Accessible.onPressAction: root.toggle()
        Accessible.onToggleAction: root.toggle()
    }

    Rectangle {
        id: box
        x: 0
        y: (root.height - 20) / 2
        width: 20
        height: 20
        radius: Theme.radius
        border.width: root.marked ? 0 : 1
        border.color: root.enabled ? Theme.border_strong : Theme.border_disabled
        // Faded to each new fill, one object in place of a Behavior and its animation.
        ColorFade on color {
            to: root.fill()
            duration: Theme.motion_fast
        }

        Loader {
            active: root.marked
            x: 2
            y: 2
            sourceComponent: Icon {
                width: 16
                height: 16
                kind: root.state === CheckState.Mixed ? 10 : 9
                stroke_width: 1.75
                color: Theme.text_on_accent
            }
        }

        Loader {
            active: root.activeFocus && root.focus_visible
            width: 20
            height: 20
            // By its file: a component written out here would be made with every control.
            source: "OutlinedBox.qml"
        }
    }

    Loader {
        id: labelLoader
        active: root.text !== ""
        x: 28
        width: Math.max(0, root.width - 28)
        height: root.height
        sourceComponent: Text {
            text: root.text
            textFormat: Text.PlainText
            // A label longer than the width it is given goes on to more lines.
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            color: root.enabled ? Theme.text : Theme.text_disabled
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.toggle()
    }

    Keys.onPressed: event => {
        if (KeyText.of(event.key, event.text, event.modifiers) === " ") {
            root.toggle()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
}
