import QtQuick
import Orvanel.Ui

// The chevron after a path crumb's name, which asks for the folders inside
// the crumb's folder; made by the crumb (PathCrumb) while it shows one.
Rectangle {
    required property Item crumb
    objectName: "crumb_chevron"
    x: crumb.width - 20
    y: 4
    width: 20
    height: 24
    radius: 4
    color: chevron_area.containsMouse ? Theme.fill_hover : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: qsTranslate("PathCrumb", "Folders in %1").arg(crumb.modelData)
    Accessible.onPressAction: MenuByKey.run(() => { open_menu() })
    function open_menu() {
        const at = mapToItem(null, 0, height)
        crumb.folders_menu(at.x, at.y)
    }
    Icon {
        x: 4
        y: 6
        width: 12
        height: 12
        kind: 5
        color: Theme.text_secondary
    }
    MouseArea {
        id: chevron_area
        width: 20
        height: 24
        hoverEnabled: true
        onClicked: parent.open_menu()
    }
}
