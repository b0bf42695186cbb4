import QtQuick
import Orvanel.Ui

// The line a page shows when no option of it matches the search.
HintText {
    objectName: "preferencesNoMatch"
    text: qsTr("Nothing here matches the search.")
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
