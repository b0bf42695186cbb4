import QtQuick
import Orvanel.Ui

// The small number box of the naming dialogs: a framed one-line input whose
// frame takes the accent colour while it has the keyboard. Every edit (typed
// or set through assistive technology) raises edited(); Enter raises nothing.
Rectangle {
    id: root
    property alias text: input.text
    property string label: ""
    readonly property alias input: input

    signal edited()

    width: 64
    height: 32
    radius: Theme.radius
    border.width: 1
    border.color: input.activeFocus ? Theme.accent : Theme.border_strong
    color: Theme.surface

    TextInput {
        id: input
        objectName: root.objectName !== "" ? root.objectName + "Input" : ""
        x: 8
        width: Math.max(0, root.width - 16)
        height: 32
        verticalAlignment: TextInput.AlignVCenter
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        selectByMouse: true
        activeFocusOnTab: true
        clip: true
        font.pixelSize: Theme.scaled_14
        font.family: Theme.text_font
        color: Theme.text
        selectedTextColor: Theme.text
        selectionColor: Theme.selection
        Accessible.role: Accessible.EditableText
        Accessible.name: root.label
        onTextEdited: root.edited()
    }
}
