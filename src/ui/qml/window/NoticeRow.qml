import QtQuick
import Orvanel.Ui

// The notice row of the window: the notice bar 8 px in from both edges, kept
// between its own narrowest and widest, with 4 px free below it.
Item {
    id: root
    implicitHeight: bar.implicitHeight + 4

    NoticeBar {
        id: bar
        objectName: "noticeBar"
        x: 8
        width: Math.max(minimum_width, Math.min(root.width - 16, maximum_width))
        height: implicitHeight
        kind: MainWindow.notice_kind
        title: MainWindow.notice_title
        message: MainWindow.notice_message
        action_text: MainWindow.notice_action
        is_tip: MainWindow.notice_is_tip
        onAction_clicked: MainWindow.notice_action_clicked()
        onDismiss_clicked: MainWindow.dismiss_notice()
    }
}
