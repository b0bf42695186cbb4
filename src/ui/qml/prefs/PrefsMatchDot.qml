import QtQuick
import Orvanel.Ui

// The dot of a section that holds options matching the search.
Rectangle {
    objectName: "preferencesMatchDot"
    width: 8
    height: 8
    radius: 4
    color: Theme.dark ? "#fce100" : "#9d5d00"
    Accessible.ignored: true
}
