import QtQuick
import Orvanel.Ui

// The quick peek's text (or hex view, in the monospace font), unwrapped,
// moved 48 px per arrow request. The text is laid out in blocks of lines and
// only the blocks in view exist, so a long text stays quick.
ScrollArea {
    id: root
    objectName: "peekText"
    flickable: view
    readonly property string family: PreviewState.text_shown ? Theme.mono_font : Theme.text_font
    readonly property real pixel_size: 12 * Theme.scale
    readonly property var blocks: TextBlocks.split(PreviewState.text, 100)
    readonly property real text_width: TextBlocks.widest(PreviewState.text, family, pixel_size)

    Connections {
        target: PreviewState
        function onPan_requestChanged() {
            root.set_viewport_x(root.viewport_x - 48 * PreviewState.pan_x)
            root.set_viewport_y(root.viewport_y - 48 * PreviewState.pan_y)
        }
    }

    ListView {
        id: view
        objectName: "peekTextBlocks"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.HorizontalAndVerticalFlick
        contentWidth: Math.max(root.width, root.text_width + 16)
        header: Item { height: 8 }
        footer: Item { height: 8 }
        // A new set of rows is given without a new model: see ListRows.
        model: ListRows {
            list: view
            source: root.blocks
            delegate: Text {
                required property string modelData
                objectName: "peekTextBlock"
                x: 8
                text: modelData
                font.family: root.family
                font.pixelSize: root.pixel_size
                color: Theme.dark ? "#FFFFFF" : "#1A1A1A"
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
