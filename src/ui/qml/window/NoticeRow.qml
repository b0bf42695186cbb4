import QtQuick
import Orvanel.Ui

// The window's notice, floating near the bottom of the body it is laid over
// (the host makes this item as wide as the window and as high as the body's
// bottom edge): 16 px above that edge, at most 640 px wide, centred where the
// progress card's column at the right (436 px and 8 px free) leaves it room,
// never nearer than 8 px to the left edge; a narrow window gives it at least
// 480 px (or all but 8 px at each side) and the card may then lie over it.
// It takes no room: nothing under it moves while it comes and goes, and its
// place doesn't follow what else shows.
Item {
    id: root
    // The room at the right kept for the progress card.
    readonly property real card_column: 436 + 8
    readonly property real bar_width: Math.max(bar.minimum_width,
        Math.min(640, Math.max(root.width - 16 - card_column, Math.min(480, root.width - 16))))

    DropShadow {
        x: bar.x
        y: bar.y
        width: bar.width
        height: bar.height
        radius: Theme.radius
        blur: 16
        offset_y: 8
        color: Theme.dark ? "#66000000" : "#24000000"
    }
    NoticeBar {
        id: bar
        objectName: "noticeBar"
        x: Math.max(8, Math.min((root.width - width) / 2, root.width - root.card_column - width))
        y: root.height - height - 16
        width: root.bar_width
        height: implicitHeight
        kind: MainWindow.notice_kind
        title: MainWindow.notice_title
        message: MainWindow.notice_message
        action_text: MainWindow.notice_action
        is_tip: MainWindow.notice_is_tip
        onAction_clicked: MainWindow.notice_action_clicked()
        onDismiss_clicked: MainWindow.dismiss_notice()
        // Presses on the notice stay on it.
        MouseArea {
            z: -1
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }
    }
}
