import QtQuick
import Orvanel.Ui

// The open/close chevron of a folder row in the Details view. Presses reach
// the row; screen readers press it as a button.
Item {
    id: root
    property string name: ""
    property bool is_folder: false
    property bool expanded: false

    signal toggle()

    width: 16
    height: Theme.row_height
    // A file's row has no chevron: nothing to press there.
    Accessible.ignored: !is_folder
    Accessible.role: Accessible.Button
    Accessible.name: !is_folder ? ""
        : expanded ? qsTranslate("FileList", "Close %1 here").arg(name)
        : qsTranslate("FileList", "Open %1 here").arg(name)
    Accessible.onPressAction: {
        if (root.is_folder)
            root.toggle()
    }

    Icon {
        visible: root.is_folder
        x: 2
        y: (Theme.row_height - 12) / 2
        width: 12
        height: 12
        kind: root.expanded ? 6 : 5
        color: Theme.text_secondary
    }
}
