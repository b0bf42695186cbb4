import QtQuick
import Orvanel.Ui

// The several-folders box of the new-folder dialog: one name per line in a
// framed 432 × 120 box, red while a problem stands in the way. Return makes
// a new line, Ctrl+Return asks to create, Escape to cancel. Takes the
// keyboard when it is made.
Rectangle {
    id: root
    property bool problem: false
    property string label: qsTr("Folder names, one per line")
    readonly property alias input: edit

    signal edited(string text)

    width: 432
    height: 120
    radius: Theme.radius
    border.width: 1
    border.color: problem ? Theme.error : edit.activeFocus ? Theme.accent : Theme.border_strong
    color: Theme.surface

    Flickable {
        id: view
        x: 8
        y: 8
        width: 416
        height: 104
        clip: true
        contentWidth: Math.max(width, edit.contentWidth)
        contentHeight: Math.max(height, edit.contentHeight)
        boundsBehavior: Flickable.StopAtBounds

        function keep_visible(r) {
            if (r.x < contentX)
                contentX = r.x
            else if (r.x + r.width > contentX + width)
                contentX = r.x + r.width - width
            if (r.y < contentY)
                contentY = r.y
            else if (r.y + r.height > contentY + height)
                contentY = r.y + r.height - height
        }

        TextEdit {
            id: edit
            objectName: "newFolderNamesInput"
            width: Math.max(view.width, contentWidth)
            height: Math.max(view.height, contentHeight)
            text: NewFolderState.names_text
            wrapMode: TextEdit.NoWrap
            textFormat: TextEdit.PlainText
            selectByMouse: true
            font.pixelSize: Theme.scaled_14
            font.family: Theme.text_font
            color: Theme.text
            selectedTextColor: Theme.text
            selectionColor: Theme.selection
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.multiLine: true
            Accessible.editable: true

            onCursorRectangleChanged: view.keep_visible(cursorRectangle)
            onTextChanged: {
                if (text !== NewFolderState.names_text)
                    root.edited(text)
            }
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                        && (event.modifiers & Qt.ControlModifier)) {
                    NewFolderState.accept(true)
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    NewFolderState.accept(false)
                    event.accepted = true
                }
            }
        }
    }

    Component.onCompleted: {
        edit.forceActiveFocus()
        edit.cursorPosition = edit.length
    }
}
