import QtQuick
import Orvanel.Ui

// A page of the shared widgets at fixed places, for the interaction tests.
Rectangle {
    id: page
    objectName: "page"
    width: 440
    height: 420
    color: Theme.background

    // Keys that no widget consumed reach the window here.
    signal window_key(string key)
    Keys.onPressed: event => page.window_key(KeyText.of(event.key, event.text, event.modifiers))

    Button {
        objectName: "okButton"
        x: 20
        y: 20
        text: "OK"
        tooltip: "Accept it"
        // Whether its last menu request came from a key.
        property bool by_key: false
        onContext_requested: by_key = MenuByKey.active
        // Whether its last click came from a key.
        property bool clicked_by_key: false
        onClicked: clicked_by_key = MenuByKey.active
    }
    Button {
        objectName: "glyphButton"
        x: 120
        y: 20
        show_icon: true
        icon: 14
        tooltip: "Search"
    }
    Button {
        objectName: "accentButton"
        x: 180
        y: 20
        text: "Go"
        style: ButtonStyle.Accent
    }
    CheckBox {
        objectName: "plainBox"
        x: 20
        y: 70
        text: "Subfolders"
    }
    CheckBox {
        objectName: "triBox"
        x: 200
        y: 70
        text: "Mixed ones"
        tristate: true
    }
    TextField {
        objectName: "field"
        x: 20
        y: 110
        width: 200
        placeholder: "Name"
    }
    FormField {
        objectName: "kind"
        x: 240
        y: 110
        width: 180
        height: 32
        label: "Kind of archive"
        value: "Zip"
    }
    TextField {
        objectName: "secret"
        x: 20
        y: 160
        width: 200
        input_type: TextInput.Password
        accessible_label: "Password"
        text: "hunter2"
    }
    IncludeRow {
        objectName: "include"
        x: 240
        y: 166
    }
    SegmentButton {
        objectName: "segment"
        x: 280
        y: 162
        text: "Details"
        checked: true
    }
    HintText {
        objectName: "hint"
        x: 20
        y: 210
        text: "Dates, as 2026-11-01 14:30"
    }
    Button {
        objectName: "laterButton"
        x: 240
        y: 240
        text: "Later"
        enabled: false
    }
    PanelTitle {
        objectName: "title"
        x: 20
        y: 240
        height: 32
        width: 72
        text: "Name"
    }
    // The other controls that show the window's tooltip: a display toolbar's
    // button and a bar button.
    ToolbarIconButton {
        objectName: "navButton"
        x: 20
        y: 300
        icon: 3
        tooltip: "Up"
    }
    BarItem {
        objectName: "barItem"
        x: 80
        y: 300
        icon: 14
        label: "Find"
        tooltip: "Find files"
        // Whether its last press or menu request came from a key.
        property bool by_key: false
        onClicked: by_key = MenuByKey.active
        onContext_requested: by_key = MenuByKey.active
    }
    // A button whose own properties are named as the button's inner ones could be.
    DriveBarButton {
        objectName: "driveButton"
        x: 200
        y: 300
        label: "C:"
        tip: "Local disk"
    }
}
