import QtQuick
import Orvanel.Ui

// The FTP and SFTP sites dialog: quick connect, the recent addresses and the
// saved sites in their folders on the left; the form of the selected entry on
// the right; Close, Save and Connect below. Everything shown lives in
// FtpSitesState; every action is one of its callbacks.
DialogFrame {
    id: root
    objectName: "sitesDialog"
    title: qsTr("FTP and SFTP sites")
    largest_width: 820
    largest_height: 560
    onDeclined: FtpSitesState.close()

    readonly property int kind: FtpSitesState.entry_kind
    readonly property color line_colour: Theme.dark ? "#333333" : "#e5e5e5"
    readonly property color strong_text: Theme.dark ? "#ffffff" : "#1a1a1a"

    // The point under a field's lower left corner, in window coordinates.
    function below(item, row_height) {
        const at = item.mapToItem(null, 0, 0)
        return Qt.point(at.x, at.y + Math.max(row_height, 32))
    }

    // A text field of the form bound to one property of FtpSitesState.
    component BoundField: TextField {
        property string value: ""
        signal changed_to(string text)
        height: 32
        text: value
        onEdited: t => changed_to(t)
        onEscape_pressed: FtpSitesState.close()
    }

    Rectangle {
        id: siteColumn
        objectName: "siteColumn"
        width: 270
        height: parent.height
        color: Theme.surface_raised

        Rectangle {
            x: 269
            width: 1
            height: parent.height
            color: root.line_colour
        }
        Text {
            id: serversTitle
            objectName: "serversTitle"
            x: 12
            y: 12
            width: 246
            text: qsTr("Servers")
            textFormat: Text.PlainText
            color: root.strong_text
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ScrollArea {
            objectName: "siteList"
            x: 12
            y: serversTitle.y + serversTitle.height + 8
            width: 246
            height: Math.max(50, listButtons.y - 8 - y)
            flickable: siteRows
            Accessible.role: Accessible.List

            ListView {
                id: siteRows
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // A new set of rows is given without a new model: see ListRows.
                model: ListRows {
                    list: siteRows
                    source: FtpSitesState.sites
                    delegate: SiteListRow {
                        required property int index
                        required property var model
                        row_index: index
                        name: model.name
                        detail: model.detail
                        kind: model.kind
                        level: model.level
                        chosen: index === FtpSitesState.selected_site
                    }
                }
            }
        }
        Row {
            id: listButtons
            objectName: "siteListButtons"
            x: 12
            y: parent.height - 12 - height
            width: 246
            height: Math.max(24, newSite.implicitHeight)
            spacing: 4

            Button {
                id: newSite
                objectName: "newSiteButton"
                compact: true
                height: parent.height
                text: qsTr("New site")
                onClicked: FtpSitesState.new_site()
            }
            Button {
                objectName: "newSiteFolderButton"
                compact: true
                height: parent.height
                text: qsTr("New folder")
                onClicked: FtpSitesState.new_folder()
            }
            Button {
                objectName: "deleteSiteButton"
                compact: true
                height: parent.height
                enabled: root.kind !== 0
                text: qsTr("Delete")
                onClicked: FtpSitesState.delete_entry()
            }
        }
    }

    Column {
        id: formColumn
        objectName: "siteFormColumn"
        x: 270 + 24
        y: 24
        width: parent.width - 270 - 48
        spacing: 8

        Text {
            objectName: "siteFormHeading"
            width: parent.width
            text: root.kind === 0 ? qsTr("Quick connect") : root.kind === 2 ? qsTr("Folder") : qsTr("Site")
            textFormat: Text.PlainText
            color: root.strong_text
            font.pixelSize: Theme.scaled_20
            font.family: Theme.text_font
            font.weight: 600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            objectName: "siteNameRowHost"
            active: root.kind !== 0
            visible: active
            width: parent.width
            sourceComponent: Row {
                width: formColumn.width
                height: 32
                spacing: 8
                FormLabel { height: 32; text: qsTr("Name") }
                BoundField {
                    objectName: "siteNameField"
                    width: Math.max(120, parent.width - 128)
                    accessible_label: qsTr("Site name")
                    placeholder: qsTr("Name")
                    value: FtpSitesState.site_name
                    onChanged_to: t => FtpSitesState.site_name = t
                }
            }
        }
        Loader {
            objectName: "siteFormHost"
            active: root.kind !== 2
            visible: active
            width: parent.width
            sourceComponent: SiteForm { width: formColumn.width }
        }
        Loader {
            objectName: "siteFolderRowHost"
            active: root.kind !== 0
            visible: active
            width: parent.width
            sourceComponent: Row {
                width: formColumn.width
                height: 32
                spacing: 8
                FormLabel { height: 32; text: qsTr("In the folder") }
                FormField {
                    id: folderField
                    objectName: "siteFolderField"
                    width: 240
                    height: 32
                    label: qsTr("In the folder")
                    value: FtpSitesState.folders_text
                    onClicked: {
                        const p = root.below(folderField, 32)
                        FtpSitesState.folder_menu(p.x, p.y)
                    }
                }
            }
        }
        Loader {
            objectName: "siteMessageHost"
            active: FtpSitesState.message !== ""
            visible: active
            width: parent.width
            sourceComponent: Text {
                objectName: "siteMessage"
                width: formColumn.width
                text: FtpSitesState.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.dark ? "#ff99a4" : "#c42b1c"
                font.pixelSize: Theme.scaled_14
                font.family: Theme.text_font
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        HintText {
            objectName: "siteNote"
            width: parent.width
            wrapMode: Text.WordWrap
            text: FtpSitesState.note
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: text === ""
        }
    }

    footer_start: [
        Button {
            objectName: "closeSitesButton"
            height: 32
            text: qsTr("Close")
            onClicked: FtpSitesState.close()
        }
    ]
    footer_end: [
        Button {
            objectName: "saveSiteButton"
            height: 32
            text: root.kind === 0 ? qsTr("Save as a site") : qsTr("Save")
            onClicked: FtpSitesState.save()
        },
        Button {
            objectName: "connectButton"
            height: 32
            visible: root.kind !== 2
            style: ButtonStyle.Accent
            text: qsTr("Connect")
            onClicked: FtpSitesState.connect()
        }
    ]
}
