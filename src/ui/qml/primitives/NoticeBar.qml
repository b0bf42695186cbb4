import QtQuick
import Orvanel.Ui

// The banner of a main window's notice: a box coloured by the kind with its
// icon (or the tip lamp), a bold title over a wrapped message, an optional
// action button and a dismiss button. It never hides itself: both buttons are
// callbacks, and the host clears the notice.
// Assistive technology hears it as a notification, spoken as it comes and
// again when its text changes.
AccessibleItem {
    id: root
    property int kind: NoticeKind.Info
    property string title: ""
    property string message: ""
    property string action_text: ""
    property bool is_tip: false
    signal action_clicked()
    signal dismiss_clicked()

    readonly property bool has_action: action_text !== ""
    readonly property real action_width: has_action ? actionMeasure.implicitWidth + 24 : 0
    // The row: 12 px padding and spacing; icon, text column, action, dismiss.
    readonly property real column_x: 12 + 16 + 12
    readonly property real column_width: Math.max(0, width - column_x - 12 - (has_action ? action_width + 12 : 0) - 24 - 12)
    readonly property real column_height: titleText.implicitHeight + 2 + messageText.implicitHeight
    readonly property real minimum_width: column_x + 40 + 12 + (has_action ? action_width + 12 : 0) + 24 + 12
    readonly property real maximum_width: 100000

    implicitWidth: 640
    implicitHeight: 12 + Math.max(16, column_height, has_action ? 32 : 0, 24) + 12

    Accessible.role: Accessible.Notification
    // A title that ends its own sentence takes no second full stop.
    Accessible.name: title + (/[.!?\u2026]$/.test(title) ? " " : ". ") + message
    Component.onCompleted: Qt.callLater(root.announce)
    onTitleChanged: Qt.callLater(root.announce)
    onMessageChanged: Qt.callLater(root.announce)

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius
        border.width: 1
        border.color: Theme.border
        color: root.kind === NoticeKind.Success ? Theme.success_background
             : root.kind === NoticeKind.Warning ? Theme.warning_background
             : root.kind === NoticeKind.Error ? Theme.error_background
             : Theme.surface_raised
    }
    Icon {
        objectName: "noticeIcon"
        x: 12
        y: 12
        width: 16
        height: 16
        kind: root.is_tip ? 37
            : root.kind === NoticeKind.Success ? 21
            : root.kind === NoticeKind.Warning ? 19
            : root.kind === NoticeKind.Error ? 20 : 18
        color: root.kind === NoticeKind.Success ? Theme.success
             : root.kind === NoticeKind.Warning ? Theme.warning
             : root.kind === NoticeKind.Error ? Theme.error
             : Theme.accent
    }
    Text {
        id: titleText
        x: root.column_x
        y: 12
        width: root.column_width
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        font.weight: 600
        color: Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: root.title
    }
    Text {
        id: messageText
        x: root.column_x
        y: 12 + titleText.implicitHeight + 2
        width: root.column_width
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
        color: Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: root.message
    }
    Text {
        id: actionMeasure
        visible: false
        text: root.action_text
        textFormat: Text.PlainText
        font.family: Theme.text_font
        font.pixelSize: Theme.scaled_14
    }
    Loader {
        active: root.has_action
        x: root.width - 12 - 24 - 12 - root.action_width
        y: 12
        sourceComponent: NoticeActionButton {
            objectName: "noticeAction"
            width: root.action_width
            text: root.action_text
            onClicked: root.action_clicked()
        }
    }
    NoticeDismissButton {
        objectName: "noticeDismiss"
        x: root.width - 12 - 24
        y: 12
        onClicked: root.dismiss_clicked()
    }
}
