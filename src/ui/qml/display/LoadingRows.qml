import QtQuick
import Orvanel.Ui

// The grey bars a display shows while its folder is being read.
Column {
    PlaceholderBar { width: parent.width; bar_width: 260 }
    PlaceholderBar { width: parent.width; bar_width: 180 }
    PlaceholderBar { width: parent.width; bar_width: 220 }
    PlaceholderBar { width: parent.width; bar_width: 140 }
}
