import QtQuick
import Orvanel.Ui

// The body of the site form: kind of server, server and port, the sign-in
// with its user, password or key file, the folder to open and passive mode.
// Each field edits its FtpSitesState property; rows come and go with the
// sign-in kind and the kind of server.
Column {
    id: form
    objectName: "siteForm"
    spacing: 8

    readonly property int login: FtpSitesState.login_kind
    readonly property bool sftp: FtpSitesState.is_sftp

    component BoundField: TextField {
        property string value: ""
        signal changed_to(string text)
        height: 32
        text: value
        onEdited: t => changed_to(t)
        onEscape_pressed: FtpSitesState.close()
    }
    component OptionRow: Item {
        id: option
        property string text: ""
        property bool on: false
        signal flipped(bool value)
        width: form.width
        height: Math.max(24, box.implicitHeight)
        CheckBox {
            id: box
            x: 128
            width: Math.max(0, option.width - 128)
            height: parent.height
            text: option.text
            state: option.on ? CheckState.Checked : CheckState.Unchecked
            onToggled: s => {
                box.state = Qt.binding(() => option.on ? CheckState.Checked : CheckState.Unchecked)
                option.flipped(s === CheckState.Checked)
            }
        }
    }

    Row {
        objectName: "kindRow"
        width: form.width
        height: 32
        spacing: 8
        FormLabel { height: 32; text: qsTr("Kind") }
        FormField {
            id: kindField
            objectName: "siteKindField"
            width: 240
            height: 32
            label: qsTr("Kind of server")
            value: FtpSitesState.protocol_text
            onClicked: {
                const at = kindField.mapToItem(null, 0, 0)
                FtpSitesState.protocol_menu(at.x, at.y + Math.max(32, kindField.height))
            }
        }
    }
    Row {
        objectName: "serverRow"
        width: form.width
        height: 32
        spacing: 8
        FormLabel { height: 32; text: qsTr("Server") }
        BoundField {
            objectName: "siteHostField"
            width: Math.max(120, form.width - 128 - 128)
            accessible_label: qsTr("Server")
            placeholder: "files.example.com"
            value: FtpSitesState.host
            onChanged_to: t => FtpSitesState.host = t
        }
        BoundField {
            objectName: "sitePortField"
            width: 120
            accessible_label: qsTr("Port")
            placeholder: qsTr("Port")
            value: FtpSitesState.port_text
            onChanged_to: t => FtpSitesState.port_text = t
        }
    }
    Row {
        objectName: "loginRow"
        width: form.width
        height: 28
        spacing: 8
        FormLabel { height: 28; text: qsTr("Log in") }
        Loader {
            active: !form.sftp
            visible: active
            height: 28
            sourceComponent: SegmentButton {
                objectName: "anonymousChoice"
                height: 28
                text: qsTr("Anonymous")
                checked: form.login === 0
                onClicked: FtpSitesState.login_kind = 0
            }
        }
        SegmentButton {
            objectName: "passwordChoice"
            height: 28
            text: qsTr("Password")
            checked: form.login === 1
            onClicked: FtpSitesState.login_kind = 1
        }
        Loader {
            active: form.sftp
            visible: active
            height: 28
            sourceComponent: SegmentButton {
                objectName: "keyFileChoice"
                height: 28
                text: qsTr("Key file")
                checked: form.login === 2
                onClicked: FtpSitesState.login_kind = 2
            }
        }
    }
    Loader {
        objectName: "userRowHost"
        active: form.login !== 0
        visible: active
        sourceComponent: Row {
            width: form.width
            height: 32
            spacing: 8
            FormLabel { height: 32; text: qsTr("User") }
            BoundField {
                objectName: "siteUserField"
                width: Math.max(120, form.width - 128)
                accessible_label: qsTr("User name")
                placeholder: qsTr("User name")
                value: FtpSitesState.user
                onChanged_to: t => FtpSitesState.user = t
            }
        }
    }
    Loader {
        objectName: "passwordRowHost"
        active: form.login === 1
        visible: active
        sourceComponent: Row {
            id: passwordRow
            width: form.width
            height: 32
            spacing: 8
            FormLabel {
                height: 32
                text: FtpSitesState.has_password ? qsTr("Password (kept)") : qsTr("Password")
            }
            BoundField {
                objectName: "sitePasswordField"
                width: Math.max(120, form.width - 128 - (forgetHost.active ? forgetHost.width + 8 : 0))
                input_type: TextInput.Password
                accessible_label: qsTr("Password")
                placeholder: FtpSitesState.has_password ? qsTr("Kept in the desktop's keyring")
                                                        : qsTr("Asked when connecting if left empty")
                value: FtpSitesState.password
                onChanged_to: t => FtpSitesState.password = t
            }
            Loader {
                id: forgetHost
                active: FtpSitesState.has_password
                visible: active
                y: 4
                sourceComponent: Button {
                    objectName: "forgetPasswordButton"
                    compact: true
                    height: 24
                    text: qsTr("Forget it")
                    onClicked: FtpSitesState.forget_password()
                }
            }
        }
    }
    Loader {
        objectName: "rememberRowHost"
        active: form.login === 1
        visible: active
        sourceComponent: OptionRow {
            objectName: "rememberPasswordRow"
            text: qsTr("Remember it in the desktop's keyring")
            on: FtpSitesState.save_password
            onFlipped: v => FtpSitesState.save_password = v
        }
    }
    Loader {
        objectName: "keyFileRowHost"
        active: form.login === 2
        visible: active
        sourceComponent: Row {
            width: form.width
            height: 32
            spacing: 8
            FormLabel { height: 32; text: qsTr("Key file") }
            BoundField {
                objectName: "siteKeyField"
                width: Math.max(120, form.width - 128 - browse.width - 8)
                accessible_label: qsTr("Key file")
                placeholder: qsTr("An OpenSSH private key")
                value: FtpSitesState.key_path
                onChanged_to: t => FtpSitesState.key_path = t
            }
            Button {
                id: browse
                objectName: "browseKeyButton"
                y: 4
                compact: true
                height: 24
                text: qsTr("Browse…")
                onClicked: FtpSitesState.pick_key()
            }
        }
    }
    Row {
        objectName: "startFolderRow"
        width: form.width
        height: 32
        spacing: 8
        FormLabel { height: 32; text: qsTr("Open the folder") }
        BoundField {
            objectName: "siteStartFolderField"
            width: Math.max(120, form.width - 128)
            accessible_label: qsTr("Folder to open")
            placeholder: qsTr("/ (the top)")
            value: FtpSitesState.folder
            onChanged_to: t => FtpSitesState.folder = t
        }
    }
    Loader {
        objectName: "passiveRowHost"
        active: !form.sftp
        visible: active
        sourceComponent: OptionRow {
            objectName: "passiveModeRow"
            text: qsTr("Passive mode (turn it off only if the server asks)")
            on: FtpSitesState.passive
            onFlipped: v => FtpSitesState.passive = v
        }
    }
}
