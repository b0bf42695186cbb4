import QtQuick
import Orvanel.Ui

// The accent bar of an option whose edit waits for Apply or OK.
Rectangle {
    objectName: "preferencesUnsaved"
    width: 3
    radius: 1.5
    color: Theme.accent
    Accessible.ignored: true
}
